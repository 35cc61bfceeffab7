// The one-shot status read behind the ink levels of the purchase address.
#pragma once

#include <memory>

#include "ordering/web_links.h"

// The library's reader of a printer's current status; null status while none is available.
std::unique_ptr<IInkStatusReader> CreateInkStatusReader();
