#pragma once

// Registers the scene types of every layer built into this executable, for every host made
// after (and the running one).
void RegisterAllTypes();
