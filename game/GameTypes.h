#pragma once

// Makes every match behaviour known to scene data by its class name.
void RegisterGameTypes();
