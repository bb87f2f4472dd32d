/*
 * Adds the sample content loader to the engine's type registry when called.
 */
#include "content/ContentTypes.h"
#include "content/SampleReadContents.h"
#include "engine/core/TypeRegistry.h"

void RegisterContentTypes() { engine::TypeRegistry::Instance().Add<Kestrova::Data::SampleReadContents>(); }
