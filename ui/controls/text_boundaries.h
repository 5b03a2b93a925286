// The pieces a screen reader asks for in a one-line box: characters, words,
// and the whole line as its one sentence, line and paragraph; found at any
// offset from 0 to the length of any text, in one pass.
#pragma once

#include <QAccessible>
#include <QString>
#include <vector>

namespace ui {

// A piece of the text: [start, end) in UTF-16 code units, as Qt counts.
struct TextPiece {
    int start = 0;
    int end = 0;
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

// The text cut into pieces of the boundary's kind, covering it without gaps.
// A character is a code point with the combining marks after it. A word is a
// run of letters, digits, marks and '_', in which a single '.', ',' or
// apostrophe between two of them stays (so "3.5" and "1,5" are one word);
// a run of white space is one piece, any other character one of its own.
std::vector<TextPiece> TextPieces(const QString& text, QAccessible::TextBoundaryType boundary);

enum class PieceWhere { Before, At, After };

// The piece at the offset, or the one before or after it, as
// QAccessibleTextInterface answers. At the end of the text the piece at it is
// the last one, but for characters, where it is an empty piece at the end.
// No such piece: an empty piece at the offset. An offset outside 0..length
// (-1 stands for the length): {-1, -1}.
TextPiece PieceAround(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                      PieceWhere where);

// Where the caret's word steps stop, on the same word edges: forward, the
// end of the piece at the caret and of the white space after it; back, the
// start of the piece before the caret, or of the word before white space.
// The caret at either end of the text stays.
int NextWordStop(const QString& text, int caret);
int PreviousWordStop(const QString& text, int caret);

}  // namespace ui
