/*
 * Runs the HTTP pump at the start of a frame.
 */
#include "engine/net/HttpSystem.h"
#include "engine/net/HttpRequest.h"

namespace engine {

void HttpSystem::BeforeFrame() { HttpRequest::Pump(); }

}  // namespace engine
