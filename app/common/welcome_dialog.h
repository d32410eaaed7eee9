#pragma once
// The greeting shown at the first start (welcome mode) and each time the main
// window opens (important-information mode), and the About box. The welcome
// can print or copy its text.

#include "platform/ui/dialog.h"

#include <QString>

namespace lw {

namespace welcome {
inline constexpr int kContinue = 1;
inline constexpr int kCopyMessage = 7;
inline constexpr int kHeading = 2229;
inline constexpr int kProductLine = 2230;
inline constexpr int kBody = 2231;
inline constexpr int kPrintMessage = 2232;
inline constexpr int kIcon = 2295;
} // namespace welcome

class WelcomeDialog : public ui::Dialog {
public:
    WelcomeDialog();

    // false: the welcome; true: the important information. Set before DoModal.
    bool showImportantInformation = false;

    bool OnInitDialog() override;
    void OnPrintMessage();
    void OnCopyMessage();

    // The body text of each mode, line ends as written.
    static QString WelcomeText();
    static QString ImportantInformationText();

private:
    // The body as shown, each line break one "\n".
    QString Body() const;
};

namespace about {
inline constexpr int kSiteLink = 1220;
} // namespace about

class AboutLarchwellDialog : public ui::Dialog {
public:
    AboutLarchwellDialog();
    bool OnInitDialog() override;
};

} // namespace lw
