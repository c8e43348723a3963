/*
 * Sends a click to the window model by the command in the control's table row; selectors and
 * actions pass their brand, looked up in kBrandControls.
 */
#include "FormHandlers.h"

namespace window {

void FormHandlers::click(Control control)
{
    switch (controlEntry(control).command) {
    case Command::None:
        return;
    case Command::Open:
        return model_.open();
    case Command::Change:
        return model_.change();
    case Command::Select:
        return model_.selectorChecked(brandOf(control));
    case Command::Convert:
        return model_.brandAction(brandOf(control));
    }
}

} // namespace window
