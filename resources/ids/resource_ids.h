// Numbers of the resource module's strings, templates, bitmaps, icons and sounds, shared by the
// resource scripts and the library's code. One header per subject.
#pragma once

#include "ids_monitor.h"
#include "ids_status.h"
#include "ids_buttons.h"
#include "ids_ink_names.h"
#include "ids_trouble.h"
#include "ids_media.h"
#include "ids_detail.h"
#include "ids_window.h"
#include "ids_controls.h"
#include "ids_ordering.h"
#include "ids_queries.h"
#include "ids_cartridge.h"
#include "ids_prefs.h"
#include "ids_dialogs.h"
