/*
 * Runs a geometry text as a small command language and collects the outline in a GraphicsPath.
 * ParseAbbreviatedGeometry takes one command letter at a time from the GeometryScanner and hands
 * it to GeometryBuilder::Run, which pulls the numbers it needs from the same scanner. The scanner
 * owns the reading position, so letter and numbers must be taken in that order. The builder keeps
 * the current point, the figure's start and the last cubic control point, on which relative and
 * smooth commands depend. A failed command stops the loop, and the segments added before it stay
 * in the path.
 */
#include "sources/xps/XpsGeometry.h"

#include "sources/xps/C_XPS_Exception.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Vantrel::QST {

using Platform::Gfx::FillMode;
using Platform::Gfx::GraphicsPath;
using Platform::Gfx::PointF;

namespace {

constexpr bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the geometry text token by token: command letters and numbers (a sign, digits, a
// point, an exponent; "1-2" is two numbers, "1.5.5" is 1.5 and .5).
class GeometryScanner {
  public:
    GeometryScanner(std::string_view text, const S_XPS_Limits& limits)
        : text(text), limits(limits) {}

    // The next command letter, or 0 when the next token is not one (or the text ended).
    char PeekCommand() {
        SkipSeparators();
        return at < text.size() && IsLetter(text[at]) ? text[at] : '\0';
    }
    // Moves on without looking, so it may be called only after PeekCommand returned a letter,
    // which also skipped the separators before it.
    void TakeCommand() { ++at; }
    [[nodiscard]] bool AtEnd() {
        SkipSeparators();
        return at >= text.size();
    }
    // The next number; nullopt (nothing consumed) when the next token is not one.
    std::optional<double> Number() {
        SkipSeparators();
        const std::size_t begin = at;
        std::size_t i = at;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t digitsBegin = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && IsDigit(text[i])) {
                ++i;
            }
        }
        // No digits after the sign, or a lone point, is not a number.
        if (i == digitsBegin || (i == digitsBegin + 1 && text[digitsBegin] == '.')) {
            return std::nullopt;
        }
        if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
                ++j;
            }
            // The exponent is taken only when a digit follows it. In "1e" the number is 1 and the
            // "e" is left to be read as a command letter.
            if (j < text.size() && IsDigit(text[j])) {
                while (j < text.size() && IsDigit(text[j])) {
                    ++j;
                }
                i = j;
            }
        }
        if (i - begin > limits.maxNumberChars) {
            return std::nullopt;
        }
        std::size_t numberStart = begin;
        // std::from_chars accepts a minus sign but not a leading plus, so the plus is stepped
        // over.
        if (text[numberStart] == '+') {
            ++numberStart;
        }
        double value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + numberStart, text.data() + i, value);
        // A value outside the range of double, such as 1e999, counts as no number and so ends the
        // reading.
        if (error != std::errc() || end != text.data() + i || !std::isfinite(value)) {
            return std::nullopt;
        }
        // Counts over the whole text, not per command, so many short commands cannot get past the
        // limit. This is an exception and not a nullopt, so no partial path is returned.
        if (++numbers > limits.maxGeometryNumbers) {
            throw C_XPS_Exception("geometry with more than " +
                                  std::to_string(limits.maxGeometryNumbers) + " numbers");
        }
        at = i;
        return value;
    }
    // Takes both numbers or neither: when the second is missing, the position goes back to before
    // the first. The count of numbers read is not turned back.
    std::optional<PointF> Pair() {
        const std::size_t saved = at;
        const auto x = Number();
        const auto y = x ? Number() : std::nullopt;
        if (!y) {
            at = saved;
            return std::nullopt;
        }
        return PointF{static_cast<float>(*x), static_cast<float>(*y)};
    }

  private:
    void SkipSeparators() {
        while (at < text.size() && IsSeparator(text[at])) {
            ++at;
        }
    }

    std::string_view text;
    // Held by reference, like the characters behind `text`, so both must outlive the scanner.
    const S_XPS_Limits& limits;
    std::size_t at = 0;
    std::size_t numbers = 0;
};

PointF Add(PointF a, PointF b) {
    return {a.x + b.x, a.y + b.y};
}

// The point opposite `control` with `about` in the middle: (8,0) about (10,5) gives (12,10).
PointF Reflect(PointF control, PointF about) {
    return {2 * about.x - control.x, 2 * about.y - control.y};
}

// The state of one geometry text as its commands run.
class GeometryBuilder {
  public:
    GeometryBuilder(GeometryScanner& scanner, GraphicsPath& path) : in(scanner), path(path) {}

    // Runs one command; false when the text ends here (its numbers are missing).
    bool Run(char command) {
        // Relies on `command` being an ASCII letter, where the small letters come after all the
        // capitals.
        const bool relative = command >= 'a';
        const char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
        // Every figure starts with a move; drawing before the first one reads nothing.
        if (!moved && upper != 'F' && upper != 'M') {
            return false;
        }
        switch (upper) {
        case 'F': {
            const auto rule = in.Number();
            if (!rule) {
                return false;
            }
            path.SetFillMode(*rule == 1 ? FillMode::Winding : FillMode::Alternate);
            return true;
        }
        case 'M':
            return MoveTo(relative);
        case 'L':
            // The lambda reads `current` anew on each round, so repeated relative pairs add up:
            // from 10,10 the text "l 5,0 5,0" draws to 15,10 and then to 20,10.
            return Repeat([&] {
                const auto p = in.Pair();
                return p && LineTo(Add(relative ? current : PointF{}, *p));
            });
        case 'H':
            return Repeat([&] {
                const auto n = in.Number();
                return n &&
                       LineTo({static_cast<float>(*n) + (relative ? current.x : 0), current.y});
            });
        case 'V':
            return Repeat([&] {
                const auto n = in.Number();
                return n &&
                       LineTo({current.x, static_cast<float>(*n) + (relative ? current.y : 0)});
            });
        case 'C':
            return Repeat([&] { return Cubic(relative, false); });
        case 'S':
            return Repeat([&] { return Cubic(relative, true); });
        case 'Q':
            return Repeat([&] { return Quadratic(relative); });
        case 'A':
            return Repeat([&] { return Arc(relative); });
        case 'Z':
            // Takes no numbers. The current point returns to the figure's start, so a command that
            // follows without a new move draws from there, and a relative move counts from there.
            path.CloseFigure();
            current = figureStart;
            lastControl.reset();
            return true;
        default:
            return false;
        }
    }

  private:
    // Runs `one` at least once and again while numbers follow; false when the first fails.
    template <typename One> bool Repeat(One&& one) {
        if (!one()) {
            return false;
        }
        // Stops at a letter or at the end of the text. Anything else must be a further set of
        // numbers; a stray character makes `one` fail, which ends the whole reading.
        while (in.PeekCommand() == '\0' && !in.AtEnd()) {
            if (!one()) {
                return false;
            }
        }
        return true;
    }

    bool MoveTo(bool relative) {
        const auto p = in.Pair();
        if (!p) {
            return false;
        }
        current = Add(relative ? current : PointF{}, *p);
        figureStart = current;
        moved = true;
        // Begins a new figure, so that the next segment does not continue the previous one. The
        // pen position itself is kept in `current`, as each segment is added with its own start
        // point.
        path.StartFigure();
        lastControl.reset();
        // Repeat fails when its first round finds no numbers, so it may run only if some follow.
        // In "M 0,0 10,0 10,10" the first pair moves and the other two draw lines.
        if (in.PeekCommand() == '\0' && !in.AtEnd()) {
            return MoreLines(relative);
        }
        return true;
    }
    // The pairs after a move are lines.
    bool MoreLines(bool relative) {
        return Repeat([&] {
            const auto q = in.Pair();
            return q && LineTo(Add(relative ? current : PointF{}, *q));
        });
    }

    // Returns true in all cases so that the callers can chain it after their check of the numbers.
    bool LineTo(PointF p) {
        (void)path.AddLine(current, p);
        current = p;
        lastControl.reset();
        return true;
    }

    // Reads all its points before it touches the path, so a curve with missing numbers adds
    // nothing. `smooth` means the first control point is not in the text but derived from the
    // previous curve.
    bool Cubic(bool relative, bool smooth) {
        const PointF base = relative ? current : PointF{};
        PointF c1 = current;
        if (!smooth) {
            const auto p = in.Pair();
            if (!p) {
                return false;
            }
            c1 = Add(base, *p);
        } else if (lastControl) {
            // The mirrored control point continues the previous curve's direction. Without a cubic
            // curve just before, `c1` stays at the current point.
            c1 = Reflect(*lastControl, current);
        }
        const auto c2 = in.Pair();
        const auto end = c2 ? in.Pair() : std::nullopt;
        if (!end) {
            return false;
        }
        // Both control points and the end count from the point where the curve starts, not from
        // each other: from 10,10 the text "c 1,0 2,0 3,0" has controls 11,10 and 12,10 and ends at
        // 13,10.
        const PointF control2 = Add(base, *c2);
        const PointF to = Add(base, *end);
        (void)path.AddBezier(current, c1, control2, to);
        current = to;
        lastControl = control2;
        return true;
    }

    bool Quadratic(bool relative) {
        const PointF base = relative ? current : PointF{};
        const auto control = in.Pair();
        const auto end = control ? in.Pair() : std::nullopt;
        if (!end) {
            return false;
        }
        const PointF to = Add(base, *end);
        AppendXpsQuadratic(path, current, Add(base, *control), to);
        current = to;
        // A quadratic control point is not kept, so a smooth cubic after this curve starts with
        // its first control at the current point.
        lastControl.reset();
        return true;
    }

    // Reads radii, angle, two flags and end point in this order, each only if the one before was
    // there. The flags are scanned as ordinary numbers, and any value but 0 sets them. Only the
    // end point is shifted for a relative command, as the radii are lengths.
    bool Arc(bool relative) {
        const auto size = in.Pair();
        const auto angle = size ? in.Number() : std::nullopt;
        const auto large = angle ? in.Number() : std::nullopt;
        const auto sweep = large ? in.Number() : std::nullopt;
        const auto end = sweep ? in.Pair() : std::nullopt;
        if (!end) {
            return false;
        }
        const PointF to = Add(relative ? current : PointF{}, *end);
        AppendXpsArc(path, current, to, size->x, size->y, *angle, *large != 0, *sweep != 0);
        current = to;
        lastControl.reset();
        return true;
    }

    GeometryScanner& in;
    GraphicsPath& path;
    PointF current;
    PointF figureStart;
    bool moved = false;
    // Absolute position of the last cubic's second control point; empty after any other drawing
    // command, a move or a close.
    std::optional<PointF> lastControl;
};

} // namespace

GraphicsPath ParseAbbreviatedGeometry(std::string_view data, const S_XPS_Limits& limits) {
    // Even-odd holds unless an F command with the value 1 changes it.
    GraphicsPath path(FillMode::Alternate);
    GeometryScanner scanner(data, limits);
    GeometryBuilder builder(scanner, path);
    while (!scanner.AtEnd()) {
        const char command = scanner.PeekCommand();
        if (command == '\0') {
            break;
        }
        // The letter must be consumed before Run, which expects to find the numbers next. It also
        // means that each round moves forward, so the loop ends even for commands without numbers.
        scanner.TakeCommand();
        if (!builder.Run(command)) {
            break;
        }
    }
    return path;
}

} // namespace Vantrel::QST
