#pragma once

// Registers the scene types of every layer built into this executable.
void RegisterAllTypes();
