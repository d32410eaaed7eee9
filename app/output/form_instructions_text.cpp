// The recipient's instructions of Forms 1095-B and 1095-C, in our own words:
// what the statement is for, who is on it, what each part and line says and
// where to learn more.

#include "app/output/form_instructions.h"

namespace lw::forms {

namespace {

constexpr TextBlock kInstructions1095B[] = {
    {true, "What this statement is for"},
    {false, "This Form 1095-B tells you which members of your household were covered by health coverage "
            "that counts as minimum essential coverage, and in which months of the year. The provider of the "
            "coverage (an insurance company, a government program, or an employer that insures its own plan) "
            "files the same information with the IRS. Minimum essential coverage includes government "
            "programs, employer-sponsored plans, individual market policies and other coverage that the "
            "Department of Health and Human Services designates."},
    {false, "You do not need this form to file your federal income tax return, and you should not attach "
            "it. Keep it with your tax records. Some states require residents to have coverage; your state "
            "return may ask for what this form shows."},
    {false, "One Form 1095-B is given for everyone whose coverage it reports. As the person who received it, "
            "please give a copy to any other covered individual who asks for one."},
    {false, "Coverage bought through a Health Insurance Marketplace is reported on Form 1095-A, which you "
            "need if you claim the premium tax credit. Coverage from a large employer may be reported on "
            "Form 1095-C, Part III, instead of on this form. If someone on this form could enroll in "
            "minimum essential coverage, that can affect whether the premium tax credit is allowed for "
            "them; see Pub. 974."},
    {true, "Part I. Responsible Individual, lines 1 to 9"},
    {false, "Part I names the person who enrolled the family in the coverage: for example the policyholder, "
            "the employee or former employee, or a parent. Line 2 is that person's social security number "
            "or other taxpayer identification number (TIN). To protect you, the copy you receive may show "
            "only its last four digits; the provider reports the full number to the IRS. Line 3 shows a "
            "date of birth only when no SSN or other TIN is given. Lines 4 to 7 give the mailing address."},
    {false, "Line 8 is a single letter telling where the coverage came from:"},
    {false, "A. Small Business Health Options Program (SHOP)"},
    {false, "B. Coverage sponsored by an employer"},
    {false, "C. A government-sponsored program"},
    {false, "D. Insurance bought in the individual market"},
    {false, "E. A multiemployer plan"},
    {false, "F. Other coverage designated as minimum essential coverage"},
    {false, "G. An individual coverage health reimbursement arrangement (HRA)"},
    {false, "Line 9 is reserved and stays blank."},
    {true, "Part II. Certain employer-sponsored coverage, lines 10 to 15"},
    {false, "When the coverage was sponsored by an employer, this part may name that employer and give its "
            "employer identification number (EIN), possibly only its last four digits, and its address. "
            "The part may be left blank even for coverage through an employer. A blank Part II is nothing "
            "you need to fill in or send back."},
    {true, "Part III. Issuer or other coverage provider, lines 16 to 22"},
    {false, "This part names the insurance company, government agency or employer that provided the "
            "coverage and gives a telephone number you can call with questions about this statement."},
    {true, "Part IV. Covered individuals, lines 23 and following"},
    {false,
     "Each line of Part IV is one person covered under the policy: column (a) the name, column (b) the "
     "SSN or other TIN, and column (c) a date of birth, given only where no TIN is shown. Column (d) "
     "is checked when the person was covered for at least one day in every month of the year. "
     "Otherwise the boxes of column (e) mark each month in which the person was covered for at "
     "least one day. A continuation page lists further covered individuals when more than six are "
     "reported."},
    {true, "Where to learn more"},
    {false, "For the health coverage rules of the Affordable Care Act, the premium tax credit and the forms "
            "that report coverage, go to www.irs.gov/Affordable-Care-Act/Individuals-and-Families and "
            "www.irs.gov/Form1095B, or see Pub. 974, Premium Tax Credit (PTC). For questions about your own "
            "coverage or this statement, call the provider at the number on line 18."},
};

constexpr TextBlock kInstructions1095C[] = {
    {true, "What this statement is for"},
    {false, "An applicable large employer (an employer with, on average, at least 50 full-time employees, "
            "counting full-time equivalents) gives this Form 1095-C to each employee who was full-time for "
            "at least one month of the year, and files the same information with the IRS. It shows "
            "whether the employer offered you health coverage, month by month, and what the cheapest "
            "self-only coverage offered would have cost you. If the employer insures its own plan and you "
            "enrolled, Part III also lists the people covered."},
    {false, "The form helps show whether you may claim the premium tax credit for coverage bought through a "
            "Health Insurance Marketplace: an offer of affordable coverage that provides minimum value "
            "generally rules the credit out for those months. You do not attach this form to your tax "
            "return; keep it with your tax records. If you enrolled in a Marketplace plan you receive "
            "Form 1095-A, which you need to claim the credit. See Pub. 974 and the instructions for Form "
            "8962."},
    {false, "To protect you, the copy you receive may show only the last four digits of your social "
            "security number; the employer reports the full number to the IRS."},
    {true, "Part I. Employee and employer, lines 1 to 13"},
    {false, "Lines 1 to 6 give your name, your SSN and your mailing address. Lines 7 to 13 name the "
            "employer, its employer identification number (EIN), its address and a telephone number to "
            "call with questions about this statement."},
    {false, "Plan Start Month gives, in two digits, the calendar month in which the plan year begins of the "
            "health plan under which you were offered coverage, or would have been had you been eligible "
            "(01 for January to 12 for December; the earliest month where more than one plan year could "
            "apply). 00 means no health plan offered you coverage. The employer must always fill it in."},
    {false, "Employee's Age on January 1 is filled in when line 14 shows an offer of an individual "
            "coverage health reimbursement arrangement (HRA), because the age decides what such coverage "
            "would cost you."},
    {true, "Part II. Offer of coverage, lines 14 to 17"},
    {false, "The column All 12 Months is used when a line is the same for every month of the year; "
            "otherwise each month has its own column."},
    {false, "Line 14 is a code for the coverage the employer offered you, and your spouse and dependents, "
            "in that month. Minimum value means the plan pays at least 60% of the cost of covered "
            "services. Offers to a spouse or dependents count only where the code says so."},
    {false, "1A. A qualifying offer: coverage providing minimum value offered to you at a cost for "
            "self-only coverage of no more than the affordability percentage of the federal poverty line, "
            "and at least minimum essential coverage offered to your spouse and dependents."},
    {false, "1B. Coverage providing minimum value offered to you only."},
    {false, "1C. Coverage providing minimum value offered to you, with at least minimum essential coverage "
            "offered to your dependents but not your spouse."},
    {false, "1D. Coverage providing minimum value offered to you, with at least minimum essential coverage "
            "offered to your spouse but not your dependents."},
    {false, "1E. Coverage providing minimum value offered to you, with at least minimum essential coverage "
            "offered to your spouse and your dependents."},
    {false, "1F. Minimum essential coverage that does not provide minimum value offered to you, alone or "
            "with your spouse, your dependents or both."},
    {false, "1G. You were not a full-time employee in any month of the year but enrolled in the employer's "
            "self-insured coverage for one or more months."},
    {false, "1H. No offer of coverage, or an offer of coverage that is not minimum essential coverage."},
    {false, "1I. Reserved."},
    {false, "1J. Coverage providing minimum value offered to you, with at least minimum essential coverage "
            "offered to your spouse on conditions, and none to your dependents."},
    {false, "1K. Coverage providing minimum value offered to you, with at least minimum essential coverage "
            "offered to your dependents and, on conditions, to your spouse."},
    {false, "Codes 1L to 1U report an offer of an individual coverage HRA. With 1L to 1Q, 1T and 1U the "
            "employer measured whether the HRA was affordable with the ZIP code on line 17; each of those "
            "codes says whether that is the ZIP code of your home or of your main place of work."},
    {false, "1L. Individual coverage HRA offered to you only; affordability measured with your home ZIP "
            "code."},
    {false, "1M. Individual coverage HRA offered to you and your dependents, not your spouse; affordability "
            "measured with your home ZIP code."},
    {false, "1N. Individual coverage HRA offered to you, your spouse and your dependents; affordability "
            "measured with your home ZIP code."},
    {false, "1O. Individual coverage HRA offered to you only; affordability measured with the ZIP code of "
            "your main place of work."},
    {false, "1P. Individual coverage HRA offered to you and your dependents, not your spouse; affordability "
            "measured with the ZIP code of your main place of work."},
    {false, "1Q. Individual coverage HRA offered to you, your spouse and your dependents; affordability "
            "measured with the ZIP code of your main place of work."},
    {false, "1R. Individual coverage HRA that is not affordable, offered to you alone or with your spouse, "
            "your dependents or both."},
    {false, "1S. Individual coverage HRA offered to someone who was not a full-time employee."},
    {false, "1T. Individual coverage HRA offered to you and your spouse, not your dependents; "
            "affordability measured with your home ZIP code."},
    {false, "1U. Individual coverage HRA offered to you and your spouse, not your dependents; "
            "affordability measured with the ZIP code of your main place of work."},
    {false, "Line 15 is the monthly amount you would have paid for the lowest-cost self-only coverage "
            "providing minimum value that was offered to you, whether or not you enrolled in it and "
            "whatever you actually paid. For an individual coverage HRA it is the amount worked out under "
            "the HRA rules. It is shown only with codes 1B, 1C, 1D, 1E, 1J, 1K, 1L to 1Q, 1T and 1U."},
    {false, "Line 16 is a code the employer gives for its own employer shared responsibility. Except for "
            "code 2C, it does not decide whether you may claim the premium tax credit. A blank box means "
            "no code applied."},
    {false, "2A. You were not employed by the employer on any day of the month."},
    {false, "2B. You were not a full-time employee for the month."},
    {false, "2C. You enrolled in the coverage offered for each day of the month. You cannot claim the "
            "premium tax credit for yourself for a month in which you were enrolled in your employer's "
            "coverage."},
    {false, "2D. You were in a limited non-assessment period, such as a waiting period, for the month."},
    {false, "2E. The employer used the interim relief for multiemployer plans."},
    {false, "2F. The employer judged the coverage affordable with the Form W-2 safe harbor."},
    {false, "2G. The employer judged the coverage affordable with the federal poverty line safe harbor."},
    {false, "2H. The employer judged the coverage affordable with the rate of pay safe harbor."},
    {false, "Line 17 is the ZIP code used to measure whether an individual coverage HRA was affordable: "
            "that of your home with codes 1L, 1M, 1N and 1T, that of your main place of work with 1O, 1P, "
            "1Q and 1U. It is blank for other offers."},
    {true, "Part III. Covered individuals"},
    {false, "An employer that insures its own plan checks the box at the top of Part III and lists each "
            "person enrolled through you, you included: column (a) the name, column (b) the SSN or other "
            "TIN, and column (c) a date of birth, given only where no TIN is shown. Column (d) is checked "
            "when the person was covered for at least one day in every month of the year; otherwise the "
            "boxes of column (e) mark each month with at least one day of coverage. When more people are "
            "covered than fit on one page, further copies of the Part III page list them."},
    {false, "Coverage through an insured plan, a multiemployer plan or another provider is not listed here; "
            "the insurer or provider reports it on Form 1095-B."},
    {true, "Where to learn more"},
    {false, "For the health coverage rules of the Affordable Care Act, the premium tax credit and the forms "
            "that report coverage, go to www.irs.gov/Affordable-Care-Act/Individuals-and-Families and "
            "www.irs.gov/Form1095C, or see Pub. 974, Premium Tax Credit (PTC). For questions about this "
            "statement, call the employer at the number on line 10."},
};

} // namespace

std::span<const TextBlock> RecipientInstructions1095B()
{
    return kInstructions1095B;
}

std::span<const TextBlock> RecipientInstructions1095C()
{
    return kInstructions1095C;
}

} // namespace lw::forms
