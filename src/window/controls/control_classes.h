// Registration of the controls' window classes: narrow-character, global classes (so that
// templates of another module can hold them), counted so that nested users may register
// and unregister in any order.
#pragma once

#include <windows.h>

// The ink meter and the track bar together, with instance (the resource module) as class
// instance. False when either class could not be registered (neither is then held).
bool RegisterInkMeterClasses(HINSTANCE instance);
void UnregisterInkMeterClasses(HINSTANCE instance);

// The gauge's class, with the library's own module as instance.
bool AcquireSectorGraphClass();
void ReleaseSectorGraphClass();
