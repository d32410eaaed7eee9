#include "app/employees/covered_individual_messages.h"

#include "app/employees/employee_field_rules.h"
#include "app/employers/employer_field_rules.h"

namespace lw {

namespace {

// A failed field's message, or, when a note gives the true cause (a
// character the filing cannot write, a name of no letter), the field's name
// with that cause in its place: a name of five letters, one of them
// Cyrillic, is not told it must have 1 to 17 characters.
void AddFieldMessage(std::vector<QString>& messages, const QString& message, const QString& note)
{
    messages.push_back(FailedFieldLine(message, note));
}

} // namespace

void AddByteMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                     std::span<const ByteMessage> table, const ByteNote& noteOf)
{
    for (const ByteMessage& entry : table) {
        if (validity.at(static_cast<std::size_t>(entry.byte)) == 0) {
            AddFieldMessage(messages, QString::fromUtf8(entry.text), noteOf ? noteOf(entry.byte) : QString());
        }
    }
}

void AddCoveredIndividualMessages(std::vector<QString>& messages, const std::vector<unsigned char>& validity,
                                  const CoveredMessageRule& rule, const CoveredTextsOf& textsOf)
{
    const auto failed = [&validity](int byte) {
        return byte >= 0 && byte < static_cast<int>(validity.size()) &&
               validity[static_cast<std::size_t>(byte)] == 0;
    };
    for (int k = 1; k <= rule.individuals; ++k) {
        const QString line = QString::number(rule.firstLine + k - 1);
        const QString who = QStringLiteral("Employee's Covered Individual ");
        if (failed(rule.nameBase + 3 * k)) {
            QString text =
                who + QStringLiteral("First Name%1: Must be between 1 and 20 characters").arg(line);
            if (rule.firstLine + k - 1 != rule.lineWithoutStop) {
                text += QLatin1Char('.');
            }
            AddFieldMessage(messages, text,
                            FiledPersonNameNote(QString::fromStdString(textsOf.firstName(k))));
        }
        if (failed(CoveredInitialByte(rule.monthsBase, rule.individuals, k))) {
            AddFieldMessage(messages,
                            who + QStringLiteral("Middle Initial%1: Must be a letter.").arg(line),
                            MiddleInitialNote(QString::fromStdString(textsOf.middleInitial(k))));
        }
        if (failed(rule.lastNameBase + k)) {
            AddFieldMessage(
                messages, who + QStringLiteral("Last Name%1: Must be between 1 and 20 characters.").arg(line),
                FiledPersonNameNote(QString::fromStdString(textsOf.lastName(k))));
        }
        if (failed(rule.nameBase + 3 * k + 1)) {
            messages.push_back(
                who +
                QStringLiteral("SSN%1: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB%1 is blank then "
                               "SSN%1 is must.")
                    .arg(line));
        }
        if (failed(rule.nameBase + 3 * k + 2)) {
            const QString range = BirthDateRangeReason(QString::fromStdString(textsOf.dateOfBirth(k)));
            if (!textsOf.ssn(k).empty()) {
                messages.push_back(who +
                                   QStringLiteral("DOB%1 is not required if SSN%1 is given.").arg(line));
            } else if (!range.isEmpty()) {
                messages.push_back(who + QStringLiteral("DOB%1: ").arg(line) + range);
            } else {
                messages.push_back(
                    who + QStringLiteral("DOB%1: Invalid format. Format must be (YYYY-MM-DD).").arg(line));
            }
        }
        if (failed(rule.monthsBase + k)) {
            messages.push_back(
                who + QStringLiteral("Months%1: Check 'Covered all 12 Months' or the months of coverage.")
                          .arg(line));
        }
    }
}

} // namespace lw
