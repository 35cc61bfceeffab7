// The status window's dialog types, shared by the controller's rules and the views.
#pragma once

enum DetailDialogType : int {
    VRO_DLGTYPE_CLOSE = 0,
    VRO_DLGTYPE_POPUP = 1,
    VRO_DLGTYPE_DETAIL = 2,
    VRO_DLGTYPE_PROGRESS = 3,
    VRO_DLGTYPE_HIDEPROGRESS = 4,
};
