// The pieces of a one-line box's text a screen reader asks for: they tile
// the text for every kind of boundary, the piece at an offset holds it (the
// last one at the end), before and after are its neighbours; and the words
// and characters of numbers, signs, exponents and letters are the expected
// ones, joiners joining word characters only.
#include "ui/controls/text_boundaries.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace ui {
namespace {

// clang-format off
const QString kTexts[] = {"", "7", "-", "-3", "-0.25", "3.5", "1,5", "abc", "1.5E+20", "-1e-5", " 2 ",
                          "3.5 + 1", "1..2", "Привет", "число 3,5", QString::fromUtf8("x\U0001F600y"),
                          QString::fromUtf8("e\u0301t\u00e9"), "a'b c'"};
// Crossed with every text above. NoBoundary is held to the same tiling rule as the others.
constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
// clang-format on

TEST(TextBoundaries, PiecesTileEveryTextAndAnswerEveryOffset) {
    for (const QString& text : kTexts) {
        for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
            SCOPED_TRACE(text.toStdString() + " boundary " + std::to_string(int(boundary)));
            const std::vector<TextPiece> pieces = TextPieces(text, boundary);
            // Where the previous piece ended, which is where the next must start. The words of
            // "-3" take it from 0 to 1 to 2, the text's size. As a piece may not be empty, the
            // empty text must give no pieces at all.
            int end = 0;
            for (const TextPiece& piece : pieces) {
                EXPECT_EQ(piece.start, end);
                EXPECT_LT(piece.start, piece.end);
                end = piece.end;
            }
            EXPECT_EQ(end, text.size());
            // The text's size is an offset too: the caret can stand after the last character.
            for (int offset = 0; offset <= text.size(); ++offset) {
                const TextPiece at = PieceAround(text, boundary, offset, PieceWhere::At);
                const TextPiece before = PieceAround(text, boundary, offset, PieceWhere::Before);
                const TextPiece after = PieceAround(text, boundary, offset, PieceWhere::After);
                // A piece holds its start but not its end, so an offset on an edge belongs to the
                // piece that begins there. Only at the end of the text may the last piece answer
                // for an offset equal to its own end. Where nothing is found, the answer is an
                // empty piece at the offset itself, as for characters at the end of "3.5".
                if (at.start < at.end) {
                    EXPECT_TRUE(at.start <= offset && (offset < at.end || offset == text.size())) << offset;
                    // Empty when the piece at the offset is the first one, so there is no edge to
                    // compare; the same goes for the piece after the last.
                    if (before.start < before.end) {
                        EXPECT_EQ(before.end, at.start) << offset;
                    }
                    if (after.start < after.end) {
                        EXPECT_EQ(after.start, at.end) << offset;
                    }
                } else {
                    EXPECT_EQ(at, (TextPiece{offset, offset})) << offset;
                }
            }
            // An offset of -1 stands for the end of the text, so it must answer just as the text's
            // size does.
            EXPECT_EQ(PieceAround(text, boundary, -1, PieceWhere::At),
                      PieceAround(text, boundary, int(text.size()), PieceWhere::At));
            // One past the end, and anything below -1, is no offset: the answer is {-1, -1}, which
            // differs from the empty piece at a valid offset.
            EXPECT_EQ(PieceAround(text, boundary, int(text.size()) + 1, PieceWhere::At), (TextPiece{-1, -1}));
            EXPECT_EQ(PieceAround(text, boundary, -2, PieceWhere::Before), (TextPiece{-1, -1}));
        }
    }
}

struct PieceCase {
    const char* text;
    QAccessible::TextBoundaryType boundary;
    // Counted in QString's UTF-16 units, not in the bytes of the literal. In "число 3,5" offset 9
    // is the end, and the emoji in "x\U0001F600y" takes offsets 1 and 2, both of which must give
    // the whole character.
    int offset;
    PieceWhere where;
    // The expected piece as text, "" where there is none. Its position is not compared: "3.5 + 1"
    // has two " " pieces, and the tiling test is what pins the places down.
    const char* piece;
};

// The words of "1.5E+20" are "1.5E" (0 to 4), "+" (4 to 5) and "20" (5 to 7), so offset 4 is at
// "+" with "1.5E" before it. In "1..2" neither dot has a word character on both sides, so each is
// a piece of its own.
constexpr PieceCase kPieceCases[] = {
    {"3.5", QAccessible::WordBoundary, 3, PieceWhere::At, "3.5"},
    {"7", QAccessible::WordBoundary, 1, PieceWhere::At, "7"},
    {"-3", QAccessible::WordBoundary, 0, PieceWhere::At, "-"},
    {"-3", QAccessible::WordBoundary, 0, PieceWhere::After, "3"},
    {"-0.25", QAccessible::WordBoundary, 2, PieceWhere::At, "0.25"},
    {"1,5", QAccessible::WordBoundary, 1, PieceWhere::At, "1,5"},
    {"1..2", QAccessible::WordBoundary, 1, PieceWhere::At, "."},
    {"1.5E+20", QAccessible::WordBoundary, 4, PieceWhere::At, "+"},
    {"1.5E+20", QAccessible::WordBoundary, 4, PieceWhere::Before, "1.5E"},
    {"3.5 + 1", QAccessible::WordBoundary, 3, PieceWhere::At, " "},
    {"3.5 + 1", QAccessible::WordBoundary, 7, PieceWhere::Before, " "},
    {"число 3,5", QAccessible::WordBoundary, 9, PieceWhere::At, "3,5"},
    {"3.5", QAccessible::CharBoundary, 3, PieceWhere::At, ""},
    {"3.5", QAccessible::CharBoundary, 3, PieceWhere::Before, "5"},
    {"3.5", QAccessible::CharBoundary, 0, PieceWhere::After, "."},
    {"x\U0001F600y", QAccessible::CharBoundary, 1, PieceWhere::At, "\U0001F600"},
    {"x\U0001F600y", QAccessible::CharBoundary, 2, PieceWhere::At, "\U0001F600"},
    {"e\u0301t", QAccessible::CharBoundary, 0, PieceWhere::At, "e\u0301"},
    {"-0.25", QAccessible::LineBoundary, 5, PieceWhere::At, "-0.25"},
    {"-0.25", QAccessible::ParagraphBoundary, 0, PieceWhere::Before, ""},
    {"-0.25", QAccessible::SentenceBoundary, 2, PieceWhere::At, "-0.25"},
    {"", QAccessible::WordBoundary, 0, PieceWhere::At, ""},
};

TEST(TextBoundaries, WordsAndCharactersOfNumbers) {
    for (const PieceCase& c : kPieceCases) {
        const QString text = QString::fromUtf8(c.text);
        // An empty piece and {-1, -1} both have length 0, so either reads as "" below.
        const TextPiece piece = PieceAround(text, c.boundary, c.offset, c.where);
        EXPECT_EQ(text.mid(piece.start, piece.end - piece.start).toStdString(), c.piece)
            << c.text << " at " << c.offset << " boundary " << int(c.boundary) << " where " << int(c.where);
    }
}

// A word's own joiners (separators and apostrophes) join it only between
// word characters: never a run of white space, nor a joiner standing alone.
TEST(TextBoundaries, JoinersJoinWordCharactersOnly) {
    const struct {
        const char* text;
        const char* words;  // the word pieces, between "|"
    } cases[] = {
        {"1.5", "1.5"},         {"1,5", "1,5"},          {"don't", "don't"},
        {"l’eau", "l’eau"},     {"a'b c'", "a'b| |c|'"}, {"3 . 5", "3| |.| |5"},
        {"1 , 2", "1| |,| |2"}, {"x ' y", "x| |'| |y"},  {"  .  ", "  |.|  "},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList words;
        for (const TextPiece& piece : TextPieces(text, QAccessible::WordBoundary))
            words << text.mid(piece.start, piece.end - piece.start);
        // Joined into one string, so a wrong split shows whole in the failure message. No text
        // here contains "|", so the marks can only be edges: "3 . 5" gives five pieces, while the
        // two blanks on each side of "  .  " stay one piece each.
        EXPECT_EQ(words.join(u'|').toStdString(), c.words) << c.text;
    }
}

}  // namespace
}  // namespace ui
