#include "app/TypeRegistration.h"

// A layer whose library is linked in (CMake says so) and that has a registration header.
#if defined(TENNIS_WITH_ENGINE_PHYSICS) && __has_include("engine/physics/PhysicsTypes.h")
#include "engine/physics/PhysicsTypes.h"
#define TENNIS_HAS_PHYSICS 1
#endif
#if defined(TENNIS_WITH_ENGINE_PRESENTATION) && __has_include("engine/presentation/PresentationTypes.h")
#include "engine/presentation/PresentationTypes.h"
#define TENNIS_HAS_PRESENTATION 1
#endif
#if defined(TENNIS_WITH_ENGINE_UI) && __has_include("engine/ui/UiTypes.h")
#include "engine/ui/UiTypes.h"
#define TENNIS_HAS_UI 1
#endif
#if defined(TENNIS_WITH_SERVICES) && __has_include("services/ServiceTypes.h")
#include "services/ServiceTypes.h"
#define TENNIS_HAS_SERVICES 1
#endif
#if defined(TENNIS_WITH_CONTENT) && __has_include("content/ContentTypes.h")
#include "content/ContentTypes.h"
#define TENNIS_HAS_CONTENT 1
#endif
#if defined(TENNIS_WITH_GAME) && __has_include("game/GameTypes.h")
#include "game/GameTypes.h"
#define TENNIS_HAS_GAME 1
#endif
#if defined(TENNIS_WITH_CONSOLE) && __has_include("console/ConsoleTypes.h")
#include "console/ConsoleTypes.h"
#define TENNIS_HAS_CONSOLE 1
#endif
#if defined(TENNIS_WITH_META) && __has_include("meta/MetaTypes.h")
#include "meta/MetaTypes.h"
#define TENNIS_HAS_META 1
#endif

void RegisterAllTypes() {
#ifdef TENNIS_HAS_PHYSICS
    engine::RegisterPhysicsTypes();
#endif
#ifdef TENNIS_HAS_PRESENTATION
    engine::RegisterPresentationTypes();
#endif
#ifdef TENNIS_HAS_UI
    engine::RegisterUiTypes();
#endif
#ifdef TENNIS_HAS_SERVICES
    RegisterServiceTypes();
#endif
#ifdef TENNIS_HAS_CONTENT
    RegisterContentTypes();
#endif
#ifdef TENNIS_HAS_GAME
    RegisterGameTypes();
#endif
#ifdef TENNIS_HAS_META
    RegisterMetaTypes();
#endif
#ifdef TENNIS_HAS_CONSOLE
    RegisterConsoleTypes();
#endif
}
