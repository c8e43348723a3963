#include "FormHandlers.h"

namespace window {

void FormHandlers::BitBtn5Click() { model_.open(); }
void FormHandlers::SpeedButton1Click() { model_.change(); }

void FormHandlers::RadioButton1Click() { model_.selectorChecked(brandOf(Control::RadioButton1)); }
void FormHandlers::RadioButton2Click() { model_.selectorChecked(brandOf(Control::RadioButton2)); }
void FormHandlers::RadioButton3Click() { model_.selectorChecked(brandOf(Control::RadioButton3)); }
void FormHandlers::RadioButton4Click() { model_.selectorChecked(brandOf(Control::RadioButton4)); }
void FormHandlers::RadioButton5Click() { model_.selectorChecked(brandOf(Control::RadioButton5)); }

void FormHandlers::BitBtn1Click() { model_.brandAction(brandOf(Control::BitBtn1)); }
void FormHandlers::BitBtn2Click() { model_.brandAction(brandOf(Control::BitBtn2)); }
void FormHandlers::BitBtn3Click() { model_.brandAction(brandOf(Control::BitBtn3)); }
void FormHandlers::BitBtn4Click() { model_.brandAction(brandOf(Control::BitBtn4)); }
void FormHandlers::BitBtn6Click() { model_.brandAction(brandOf(Control::BitBtn6)); }

void FormHandlers::click(Control control)
{
    switch (control) {
    case Control::BitBtn5:
        return BitBtn5Click();
    case Control::SpeedButton1:
        return SpeedButton1Click();
    case Control::RadioButton1:
        return RadioButton1Click();
    case Control::RadioButton2:
        return RadioButton2Click();
    case Control::RadioButton3:
        return RadioButton3Click();
    case Control::RadioButton4:
        return RadioButton4Click();
    case Control::RadioButton5:
        return RadioButton5Click();
    case Control::BitBtn1:
        return BitBtn1Click();
    case Control::BitBtn2:
        return BitBtn2Click();
    case Control::BitBtn3:
        return BitBtn3Click();
    case Control::BitBtn4:
        return BitBtn4Click();
    case Control::BitBtn6:
        return BitBtn6Click();
    case Control::Panel1:
    case Control::Edit1:
    case Control::Image1:
    case Control::Image2:
    case Control::Image3:
    case Control::Image4:
    case Control::Image5:
    case Control::Image6:
        return;
    }
}

} // namespace window
