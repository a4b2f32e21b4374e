/*
 * Turns typed arithmetic into a number and judges, key by key, whether a text can still become
 * such arithmetic. ReadFormula hands the text to a recursive descent reader that computes while it
 * reads and stops at the first error. FormulaValidator does no arithmetic: it scans the same
 * grammar with a small state machine, or passes the text to a Qt validator when formulas are off.
 * The two must accept the same grammar, so a change to one needs the matching change in the other.
 */
#include "qmlgui/qmlmodule/FormulaReader.h"

#include <QLocale>

#include <charconv>
#include <limits>
#include <utility>
#include <string>

namespace vtl::gui {

namespace {

// Reads one text once: the position only moves forward and is never reset. The text is a view, so
// its characters must outlive the reader.
class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) {}

    FormulaResult read()
    {
        FormulaResult result;
        double sum = 0.0;
        // Sums are the outer level and terms the inner one, which gives * and / their precedence.
        // "2+3*4" reads 2, then the term 12, and gives 14.
        if (!readTerm(sum))
            return fail();
        while (m_pos < m_text.size()) {
            const QChar op = m_text[m_pos];
            // readTerm stops at whatever it cannot use, so stray characters are caught here. "5x"
            // fails with the position 2, counted from 1; a space fails in the same way.
            if (op != u'+' && op != u'-')
                return fail(QStringLiteral("unexpected \"%1\" at %2").arg(op).arg(m_pos + 1));
            ++m_pos;
            double term = 0.0;
            if (!readTerm(term))
                return fail();
            // Each term is applied at once, so equal ranks go left to right: "10-4-3" gives 3.
            sum = op == u'+' ? sum + term : sum - term;
        }
        result.ok = true;
        result.value = sum;
        return result;
    }

private:
    // operand (("*" | "/") operand)*, a "%" scaling what was read so far, as
    // replacing it by "*0.01" would.
    bool readTerm(double& product)
    {
        if (!readOperand(product))
            return false;
        while (m_pos < m_text.size()) {
            const QChar op = m_text[m_pos];
            // Leaves the character unread for read(), which either takes it as + or - or reports
            // it.
            if (op != u'*' && op != u'/')
                return true;
            ++m_pos;
            if (!readOperandInto(product, op))
                return false;
        }
        return true;
    }

    bool readOperandInto(double& product, QChar op)
    {
        double number = 0.0;
        if (!readNumber(number))
            return false;
        product = op == u'*' ? product * number : product / number;
        // The percent scales the whole product so far, not just the last number: "50/10%" is 5 and
        // then 0.05.
        readPercent(product);
        return true;
    }

    bool readOperand(double& value)
    {
        if (!readNumber(value))
            return false;
        readPercent(value);
        return true;
    }

    void readPercent(double& value)
    {
        // Takes at most one sign; a second one is left for the caller and ends as an unexpected
        // character.
        if (m_pos < m_text.size() && m_text[m_pos] == u'%') {
            value *= 0.01;
            ++m_pos;
        }
    }

    // "-"? (digits ("." digits*)? | "." digits)
    bool readNumber(double& value)
    {
        const qsizetype start = m_pos;
        bool negative = false;
        // The minus belongs to the number, so "5--3" is 5 minus -3, which gives 8. A second minus
        // in front of the same number is an error.
        if (m_pos < m_text.size() && m_text[m_pos] == u'-') {
            negative = true;
            ++m_pos;
        }
        std::string digits;
        int before = 0;
        int after = 0;
        // isDigit also accepts the digits of other scripts, which the cast to char would garble,
        // hence the ASCII limit.
        while (m_pos < m_text.size() && m_text[m_pos].isDigit() && m_text[m_pos].unicode() < 128) {
            digits += char(m_text[m_pos++].unicode());
            ++before;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
            digits += '.';
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit() && m_text[m_pos].unicode() < 128) {
                digits += char(m_text[m_pos++].unicode());
                ++after;
            }
        }
        // Catches an empty operand, a lone "-" and a lone "."; past this point the string holds at
        // least one digit, so back() and front() are valid.
        if (before == 0 && after == 0) {
            m_error = QStringLiteral("a number is expected at %1").arg(start + 1);
            return false;
        }
        if (digits.back() == '.')
            digits.pop_back();
        // Brings the short forms to a plain decimal: "5." becomes "5" and ".5" becomes "0.5".
        if (digits.front() == '.')
            digits.insert(digits.begin(), '0');
        // from_chars ignores the locale. A number too large for a double gives an error code and
        // so an error text, not infinity.
        const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (code != std::errc() || end != digits.data() + digits.size()) {
            m_error = QStringLiteral("the number at %1 cannot be read").arg(start + 1);
            return false;
        }
        if (negative)
            value = -value;
        return true;
    }

    // Without an argument it reports the error that readNumber left in m_error.
    FormulaResult fail(const QString& error = {})
    {
        FormulaResult result;
        result.error = error.isEmpty() ? m_error : error;
        return result;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

// The limits start fully open, so a field that sets none accepts the whole range of its type.
FormulaValidator::FormulaValidator(QObject* parent)
    : QValidator(parent),
      m_bottom(-std::numeric_limits<double>::infinity()),
      m_top(std::numeric_limits<double>::infinity()),
      m_bottomInt(std::numeric_limits<int>::min()),
      m_topInt(std::numeric_limits<int>::max())
{
}

FormulaValidator::~FormulaValidator() = default;

// Shared by the setters: a real change reaches whichever Qt validators already exist, then is
// announced once. One made later takes the current members in plain().
template <typename T>
void FormulaValidator::assign(T& stored, T value)
{
    if (stored == value)
        return;
    stored = value;
    if (m_int)
        m_int->setRange(m_bottomInt, m_topInt);
    if (m_double)
        m_double->setRange(m_bottom, m_top, m_decimals);
    emit changed();
}

void FormulaValidator::setFormulaEnabled(bool on) { assign(m_formulaEnabled, on); }
void FormulaValidator::setDecimals(int decimals) { assign(m_decimals, decimals); }
void FormulaValidator::setBottom(double bottom) { assign(m_bottom, bottom); }
void FormulaValidator::setTop(double top) { assign(m_top, top); }
void FormulaValidator::setBottomInt(int bottom) { assign(m_bottomInt, bottom); }
void FormulaValidator::setTopInt(int top) { assign(m_topInt, top); }

QValidator* FormulaValidator::plain() const
{
    // The decimals choose the validator at each call, so both may exist after the count has
    // changed; the members keep owning them.
    if (m_decimals == 0) {
        if (!m_int) {
            m_int = std::make_unique<QIntValidator>(m_bottomInt, m_topInt);
            m_int->setLocale(QLocale::c());
        }
        return m_int.get();
    }
    if (!m_double) {
        m_double = std::make_unique<QDoubleValidator>(m_bottom, m_top, m_decimals);
        m_double->setNotation(QDoubleValidator::StandardNotation);
        m_double->setLocale(QLocale::c());
    }
    return m_double.get();
}

void FormulaValidator::fixup(QString& input) const
{
    // Formula text is left as typed.
    if (!m_formulaEnabled)
        plain()->fixup(input);
}

bool FormulaValidator::accepts(const QString& text) const
{
    // validate may change its arguments, so it gets a copy.
    QString input = text;
    int pos = int(input.size());
    return validate(input, pos) != Invalid;
}

QValidator::State FormulaValidator::validate(QString& input, int& pos) const
{
    // Only this path checks the limits and the decimals; the formula scan below checks the form
    // alone.
    if (!m_formulaEnabled)
        return plain()->validate(input, pos);
    // Where the scan stands: before an operand (its minus allowed), after its
    // minus, in its whole digits, after its point, after a leading point, in
    // the digits after that, after its "%".
    enum Scan { Operand, Minus, Whole, Point, LeadingPoint, Fraction, Percent };
    Scan scan = Operand;
    for (const QChar c : std::as_const(input)) {
        // Compares with ASCII digits directly, in line with the reader's limit.
        const bool digit = c >= u'0' && c <= u'9';
        const bool op = c == u'+' || c == u'-' || c == u'*' || c == u'/';
        // The states in which the text so far ends in a whole operand, so an operator may follow
        // or the text may end.
        const bool complete = scan == Whole || scan == Point || scan == Fraction || scan == Percent;
        if (complete && op)
            scan = Operand;
        else if (scan == Operand && c == u'-')
            scan = Minus;
        else if (digit && (scan == Operand || scan == Minus || scan == Whole))
            scan = Whole;
        else if (digit && (scan == Point || scan == LeadingPoint || scan == Fraction))
            scan = scan == Point ? Point : Fraction;
        else if (c == u'.' && scan == Whole)
            scan = Point;
        else if (c == u'.' && (scan == Operand || scan == Minus))
            scan = LeadingPoint;
        else if (c == u'%' && complete && scan != Percent)
            scan = Percent;
        else {
            pos = int(input.size());
            return Invalid;
        }
    }
    // "5+" ends in Operand and "-" in Minus, both Intermediate; "5." ends in Point and is
    // Acceptable, as the reader takes it too.
    return scan == Whole || scan == Point || scan == Fraction || scan == Percent ? Acceptable : Intermediate;
}

FormulaResult ReadFormula(QStringView text)
{
    // Gives the empty text its own message in place of the reader's "a number is expected at 1".
    if (text.isEmpty())
        return {false, 0.0, QStringLiteral("the formula is empty")};
    return Reader(text).read();
}

} // namespace vtl::gui

#include "moc_FormulaReader.cpp"
