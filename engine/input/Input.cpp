#include "engine/input/Input.h"
