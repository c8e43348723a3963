#pragma once

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/PayloadStaging.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class Dialogs;
}

// The one window: the path box, the Open button, the brand panel with its
// five selectors and the change button, the stacked previews and the banner.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(platform::Dialogs &dialogs, QWidget *parent = nullptr);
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

    // The file that last passed identification; empty until then.
    const std::string &RecognizedFirmwarePath() const { return recognizedFirmwarePath_; }
    const conversion::FirmwareImage &FirmwareImage() const { return firmwareImage_; }

    // The selector that stands for a brand.
    QRadioButton *selectorOf(conversion::Brand brand) const { return controlsOf(brand).selector; }

    // Event handlers. Each runs inside the error box's guard.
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
    // One local file dropped on the window is opened as Open would open it.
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

    // The captions are drawn in `captionFamilies`.
    void buildControls(const QStringList &captionFamilies);
    void connectHandlers();
    template <typename Handler> void guarded(Handler &&handler);

    // What Open does once a name is chosen, in the dialog or by a drop.
    void openChosenFile(const QString &name);

    // The preview rule: show this brand's preview, hide the other four.
    void showOnlyPreviewOf(conversion::Brand brand);
    // What every hidden action does, with its brand's payload offset.
    void writeBrandBlockOf(conversion::Brand brand);

    std::array<BrandControls, conversion::kBrandCatalogue.size()> brands_{};
    platform::Dialogs &dialogs_;
    conversion::FirmwareImage firmwareImage_;
    std::string recognizedFirmwarePath_;
    QString lastChosenName_;
    // Holds one block between the staged payload and the image.
    std::unique_ptr<conversion::BrandBlockBuffer> blockBuffer_;
    // Alive only while the change command runs.
    std::unique_ptr<conversion::StagedPayload> stagedPayload_;
    QMovie *banner_;
};
