// The functions that brisko's desktop module exports with C linkage, as the
// module defines them and as brisko (DesktopBoxes.cpp) looks them up after
// loading it. Plain C types only: brisko itself never includes Qt, and never
// calls these by name, which would tie it to the module and so to Qt.
#pragma once

extern "C" {

// Starts Qt on the named display for boxes whose own title is empty to show
// `programTitle`; nullptr when no screen can be reached there.
__attribute__((visibility("default"))) void* quilloraOpenDesktopBoxes(const char* programTitle);

// Shows one box (frontend/MessageBox.h) and waits until it is closed.
// `style` is the number of a MessageStyle, and the result that of a
// MessageResult.
__attribute__((visibility("default"))) int quilloraShowDesktopBox(void* boxes, const char* text,
                                                                  const char* title, int style);

// Ends what quilloraOpenDesktopBoxes() started.
__attribute__((visibility("default"))) void quilloraCloseDesktopBoxes(void* boxes);

}  // extern "C"

namespace quillora {

// The pointers brisko holds, of the very types declared above.
using OpenDesktopBoxesFn = decltype(&quilloraOpenDesktopBoxes);
using ShowDesktopBoxFn = decltype(&quilloraShowDesktopBox);
using CloseDesktopBoxesFn = decltype(&quilloraCloseDesktopBoxes);

}  // namespace quillora
