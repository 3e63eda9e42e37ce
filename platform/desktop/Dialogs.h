#pragma once
#include <cstdint>

#include "platform/forms/Driver.h"

class QWidget;

namespace orvex::desktop {

// A message box on screen: the style's buttons (in their order, the style's default button taking
// Enter; Esc answers Cancel where there is one, or the only button), its icon and the title. Returns
// the button pressed (vbOK, vbYes, ...).
int32_t ShowMessageBox(const forms::MessageBoxRequest& request, QWidget* parent);

// An open or save dialog on screen: the title, the first folder (a Windows-form path on the
// machine's drives, or a Linux path), the filters and the one selected, the proposed name, multiple
// selection and existing files by the flags. The machine's drives are in the side bar; a file on
// one of them comes back in drive-letter form ("C:\Orders\march.xml"), any other as its Linux
// absolute path. Overwrite questions are the caller's (the common dialog asks them itself).
forms::FileDialogAnswer ShowFileDialog(const forms::FileDialogRequest& request, QWidget* parent);

}  // namespace orvex::desktop
