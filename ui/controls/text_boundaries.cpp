/*
 * Cuts one line of text into adjoining pieces and answers questions about the piece, or the
 * caret's word stop, at an offset. TextPieces picks the cutter for a boundary type, and
 * PieceAround, NextWordStop and PreviousWordStop search the list it returns, relying on its order.
 * Nothing is kept between calls, so each query cuts the text again from the start.
 */
#include "ui/controls/text_boundaries.h"

#include <QChar>
#include <algorithm>

namespace ui {
namespace {

// A surrogate without its partner comes back as its own code unit, so CodePointSize gives 1 and
// the scans still move on. The caller keeps i below the size.
char32_t CodePointAt(const QString& text, int i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

int CodePointSize(char32_t code) { return QChar::requiresSurrogates(code) ? 2 : 1; }

bool IsMark(char32_t code) {
    const QChar::Category category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

bool IsWordCharacter(char32_t code) { return QChar::isLetterOrNumber(code) || IsMark(code) || code == U'_'; }

bool JoinsWord(char32_t code) { return code == U'.' || code == U',' || code == U'\'' || code == U'\u2019'; }

enum class Kind { Word, Space, Other };

Kind KindOf(char32_t code) {
    if (IsWordCharacter(code)) return Kind::Word;
    if (QChar::isSpace(code)) return Kind::Space;
    return Kind::Other;
}

std::vector<TextPiece> Characters(const QString& text) {
    std::vector<TextPiece> pieces;
    for (int i = 0; i < text.size();) {
        const int start = i;
        // The first code point is taken whatever it is, so a mark at the start of the text still
        // begins a piece. An "e" followed by U+0301 gives {0, 2}.
        i += CodePointSize(CodePointAt(text, i));
        while (i < text.size() && IsMark(CodePointAt(text, i))) i += CodePointSize(CodePointAt(text, i));
        pieces.push_back({start, i});
    }
    return pieces;
}

std::vector<TextPiece> Words(const QString& text) {
    std::vector<TextPiece> pieces;
    for (int i = 0; i < text.size();) {
        const int start = i;
        const char32_t first = CodePointAt(text, i);
        const Kind kind = KindOf(first);
        i += CodePointSize(first);
        if (kind == Kind::Other) {
            pieces.push_back({start, i});
            continue;
        }
        // A joiner is taken only with a word character right after it: "3.5" is {0, 3}, but "3."
        // is {0, 1} and {1, 2}. Each joiner is one code unit, so a step of 1 passes it.
        while (i < text.size()) {
            const char32_t code = CodePointAt(text, i);
            if (KindOf(code) == kind) {
                i += CodePointSize(code);
            } else if (kind == Kind::Word && JoinsWord(code) && i + 1 < text.size() &&
                       KindOf(CodePointAt(text, i + 1)) == Kind::Word) {
                i += 1;  // the joiner; the word goes on after it
            } else {
                break;
            }
        }
        pieces.push_back({start, i});
    }
    return pieces;
}

}  // namespace

std::vector<TextPiece> TextPieces(const QString& text, QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
        case QAccessible::CharBoundary: return Characters(text);
        case QAccessible::WordBoundary: return Words(text);
        default: break;  // one line: its sentence, line and paragraph are the whole text
    }
    if (text.isEmpty()) return {};
    return {{0, int(text.size())}};
}

TextPiece PieceAround(const QString& text, QAccessible::TextBoundaryType boundary, int offset,
                      PieceWhere where) {
    const int length = int(text.size());
    if (offset == -1) offset = length;
    if (offset < 0 || offset > length) return {-1, -1};
    const std::vector<TextPiece> pieces = TextPieces(text, boundary);
    const int count = int(pieces.size());
    // The index of the piece at the offset; past the last for characters at the end.
    int at = 0;
    while (at < count && pieces[std::size_t(at)].end <= offset) ++at;
    // At the end of the text the search runs off the list, and stepping back makes the last piece
    // the current one. In "ab cd" at offset 5, At gives {3, 5} and Before gives {2, 3}. Characters
    // stay past the last, so there Before gives the last character.
    if (at == count && boundary != QAccessible::CharBoundary && count > 0) at = count - 1;
    int wanted = at;
    if (where == PieceWhere::Before) wanted = at - 1;
    if (where == PieceWhere::After) wanted = at + 1;
    if (wanted < 0 || wanted >= count) return {offset, offset};
    return pieces[std::size_t(wanted)];
}

namespace {

// A piece is never empty and is either all white space or has none, so its first code unit
// decides.
bool IsSpacePiece(const QString& text, const TextPiece& piece) { return text.at(piece.start).isSpace(); }

}  // namespace

int NextWordStop(const QString& text, int caret) {
    const std::vector<TextPiece> pieces = TextPieces(text, QAccessible::WordBoundary);
    auto at =
        std::find_if(pieces.begin(), pieces.end(), [caret](const TextPiece& p) { return caret < p.end; });
    if (at == pieces.end()) return int(text.size());
    // In "ab cd" a caret at 0 finds {0, 2}, moves on to the space {2, 3} and stops at 3. A caret
    // at 2 is already on the space and stops at 3 too.
    if (!IsSpacePiece(text, *at) && at + 1 != pieces.end() && IsSpacePiece(text, at[1])) ++at;
    return at->end;
}

int PreviousWordStop(const QString& text, int caret) {
    const std::vector<TextPiece> pieces = TextPieces(text, QAccessible::WordBoundary);
    auto at =
        std::find_if(pieces.rbegin(), pieces.rend(), [caret](const TextPiece& p) { return p.start < caret; });
    if (at == pieces.rend()) return 0;
    // The search runs backwards, so at + 1 is the piece before in the text. In "ab cd" a caret at
    // 3 finds the space and goes on to 0, while a caret at 4 stops at 3. Leading white space has
    // no piece before it and stops at 0.
    if (IsSpacePiece(text, *at) && at + 1 != pieces.rend()) ++at;
    return at->start;
}

}  // namespace ui
