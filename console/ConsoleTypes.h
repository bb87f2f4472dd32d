#pragma once

// Registers the console's scene types: the window and the logger's settings.
void RegisterConsoleTypes();
