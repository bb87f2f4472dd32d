#pragma once

// Registers the content layer's scene types (the sample content loader).
void RegisterContentTypes();
