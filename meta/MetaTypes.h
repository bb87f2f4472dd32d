#pragma once

// Makes every progression behaviour known to scene data by its class name.
void RegisterMetaTypes();
