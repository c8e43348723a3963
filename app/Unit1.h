#pragma once

#include "conversion/BrandCatalogue.h"
#include "conversion/BrandConversion.h"
#include "conversion/FirmwareImage.h"
#include "conversion/PayloadStaging.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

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

    // The controls that stand for a brand, as the catalogue names them.
    QRadioButton *selectorOf(conversion::Brand brand) const;
    QLabel *previewOf(conversion::Brand brand) const;
    QPushButton *actionOf(conversion::Brand brand) const;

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

private:
    void buildControls();
    void connectHandlers();
    template <typename Handler> void guarded(Handler &&handler);

    // The preview rule: show this brand's preview, hide the other four.
    void showOnlyPreviewOf(conversion::Brand brand);
    // What every hidden action does, with its brand's payload offset.
    void writeBrandBlockOf(conversion::Brand brand);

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
