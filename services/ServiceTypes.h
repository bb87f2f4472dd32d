#pragma once

// Registers the service layer's behaviours under the names scene data uses.
void RegisterServiceTypes();
