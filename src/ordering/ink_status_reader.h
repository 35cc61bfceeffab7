// The one-shot status read behind the ink levels of the purchase address.
#pragma once

#include <memory>

#include "ordering/web_links.h"

// The one-shot status query of the library, decoded.
std::unique_ptr<IInkStatusReader> CreateInkStatusReader();
