#pragma once

// The words a user must understand to be safe (that the image was
// recognized, what the Confirm box asks, that it worked, that a write failed
// or left the image damaged, and the captions that open and change it),
// written here by readers of each language rather than taken from the
// catalogues that the program compiles: an entry of window/translations/
// changed, emptied or left in English fails the tests that compare with
// these. The French spaces before "?", "!", ":" and inside « » are no-break
// spaces (U+00A0), spelt out as \u00A0.

#include "window/WindowTexts.h"

#include <string_view>

namespace testfiles {

struct ReaderWords {
    window::Text text;
    std::string_view french;
    std::string_view arabic;
};

inline constexpr ReaderWords kReaderWords[] = {
    {window::Text::OpenCaption, "Ouvrir", "فتح"},
    {window::Text::ChangeButtonName, "Changer la marque", "تغيير العلامة التجارية"},
    {window::Text::ChangeButtonTip, "Écrire les menus de la marque choisie dans l'image du firmware",
     "كتابة تصميم قوائم العلامة التجارية المختارة في صورة البرنامج الثابت"},
    {window::Text::InformationCaption, "Information", "معلومات"},
    {window::Text::ConfirmCaption, "Confirmation", "تأكيد"},
    {window::Text::RecognizedMessage, "Firmware vora (ali_3329E) reconnu",
     "تم التعرف على البرنامج الثابت vora (ali_3329E)"},
    {window::Text::ConfirmQuestion, "Voulez-vous changer la marque\u00A0?", "هل تريد تغيير العلامة التجارية؟"},
    {window::Text::SuccessMessage, "Opération réussie\u00A0!", "تمت العملية بنجاح!"},
    {window::Text::StreamWriteError, "Erreur d'écriture", "خطأ في الكتابة"},
    {window::Text::StreamWriteErrorBecause, "Erreur d'écriture. {reason}", "خطأ في الكتابة. {reason}"},
    {window::Text::NoLongerTheImage,
     "Impossible d'écrire dans «\u00A0{path}\u00A0». Ce n'est plus l'image du firmware qui a été ouverte\u00A0: elle a "
     "été modifiée ou remplacée depuis. Rien n'a été écrit\u00A0; ouvrez l'image à nouveau.",
     "تعذّرت الكتابة في \"{path}\". لم يعد هذا الملف صورة البرنامج الثابت التي تم فتحها: فقد تم تعديله أو استبداله "
     "منذ ذلك الحين. لم تتم كتابة أي شيء؛ افتح الصورة من جديد."},
    {window::Text::MayBeDamaged,
     "{failure} L'image n'a pas pu être remise dans son état d'origine et peut être endommagée\u00A0: "
     "ne la flashez pas",
     "{failure} تعذّرت إعادة الصورة إلى ما كانت عليه وقد تكون تالفة: لا تقم بتحميلها على جهاز الاستقبال"},
    {window::Text::ReadBackDiffers, "Le bloc relu dans «\u00A0{path}\u00A0» diffère de celui qui a été écrit",
     "الكتلة المقروءة من \"{path}\" بعد الكتابة تختلف عن الكتلة المكتوبة"},
};

} // namespace testfiles
