#pragma once

// A plain class with nothing in it, kept under the name the game's code has always given it
// (hence the lower-case name); nothing creates one.
class namesOfDestroyedObjects {};
