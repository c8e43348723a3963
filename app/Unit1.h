#pragma once

#include "window/WindowModel.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QMovie;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qtwindow {
class Dialogs;
}

// The one window, drawn with Qt: the path box, the Open button, the brand
// panel with its five selectors and the change button, the stacked previews
// and the banner. A view of the window model (window/WindowModel.h): every
// handler hands its event to the model, which decides, and the window draws
// the state the model gives it.
class TForm1 : public QWidget, private window::WindowView {
    Q_OBJECT

public:
    explicit TForm1(qtwindow::Dialogs &dialogs, QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, by their names.
    QLineEdit *Edit1;
    QPushButton *BitBtn5;
    QFrame *Panel1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
    QToolButton *SpeedButton1;
    QLabel *Image1, *Image2, *Image3, *Image4, *Image6; // brand previews
    QLabel *Image5;                                     // banner
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn6; // hidden per-brand actions

    const std::string &RecognizedFirmwarePath() const { return model_.RecognizedFirmwarePath(); }
    const conversion::FirmwareImage &FirmwareImage() const { return model_.FirmwareImage(); }

    // The selector that stands for a brand.
    QRadioButton *selectorOf(conversion::Brand brand) const { return controlsOf(brand).selector; }

    // Event handlers: each hands its event to the window model.
    void BitBtn5Click();
    void SpeedButton1Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();

protected:
    // A drag is taken or refused as the model's drop rule says.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The window's controls for one brand, in the catalogue's order.
    struct BrandControls {
        QRadioButton *selector;
        QLabel *preview;
        QPushButton *action;
    };
    const BrandControls &controlsOf(conversion::Brand brand) const;
    conversion::Brand brandOfSelector(const QRadioButton *selector) const;
    conversion::Brand brandOfAction(const QPushButton *action) const;

    void buildControls();
    void connectHandlers();
    void showPreviewOf(conversion::Brand brand);

    // window::WindowView
    void showState(const window::WindowState &state) override;
    std::optional<std::string> chooseFile(const std::string &initialName) override;
    void inform(const std::string &text) override;
    window::Answer confirm(const std::string &text) override;
    void showError(const std::string &text) override;

    std::array<BrandControls, conversion::kBrandCatalogue.size()> brands_{};
    qtwindow::Dialogs &dialogs_;
    window::WindowModel model_;
    // What the controls show now: a new state redraws only what differs.
    window::WindowState shown_;
    QMovie *banner_;
};
