// The trained tables, compiled in. tools/train_ocr says how they are made.

#include "ocr/classifiers/digit_classifier.h"
#include "ocr/classifiers/letter_tree.h"
#include "ocr/classifiers/linear_glyph_classifier.h"

namespace notavio {

constinit const TLetterModel kLetterModel = {
#include "ocr/tables/letter_model.inc"
};

constinit const TDigitModel kDigitModel = {
#include "ocr/tables/digit_model.inc"
};

constinit const TSignModel kNoteGlyphModel = {
#include "ocr/tables/note_glyph_model.inc"
};

constinit const TSignModel kJumpSignModel = {
#include "ocr/tables/jump_sign_model.inc"
};

} // namespace notavio
