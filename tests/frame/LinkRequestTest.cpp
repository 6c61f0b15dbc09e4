/*
 * Checks the parser of link requests by itself, with no frame or window: what it would open,
 * whether it refuses the request and which error number it reports. These results are independent,
 * so a refused request can still carry a path to open.
 */
#include <gtest/gtest.h>

#include "frame/LinkRequest.h"

TEST(LinkRequest, TakesRequestsApart) {
    struct Row {
        const char* request;
        bool refused;
        const char* openPath;  // nullptr: nothing to open
        int32_t error;
    };
    // Text after the first group causes refusal but keeps the path already read, as in
    // "[open(a.tbh)]x". Spaces and quotes inside the parentheses stay in the path, while a space
    // before the verb makes it a different, ignored verb.
    const Row rows[] = {
        {"[open(C:\\Data\\Plan.tbh)]", false, "C:\\Data\\Plan.tbh", 0},
        {"[OPEN(C:\\Data\\Plan.tbh)]", false, "C:\\Data\\Plan.tbh", 0},
        {"[Open(/home/ann/Plan.tbh)]", false, "/home/ann/Plan.tbh", 0},
        {"[open(a.tbh)][open(b.tbh)]", true, "a.tbh", 0},
        {"[print(a.tbh)]", false, nullptr, 0},
        {"[ open(a.tbh)]", false, nullptr, 0},
        {"open(a.tbh)", true, nullptr, 0},
        {"", false, nullptr, 0},
        {"[open(\"a.tbh\")]", false, "\"a.tbh\"", 0},
        {"[open( a.tbh )]", false, " a.tbh ", 0},
        {"[open(]", false, nullptr, 5},
        {"[open()]", false, "", 0},
        {"[open(a.tbh", true, nullptr, 0},
        {"[[[[", true, nullptr, 0},
        {"[noparens]", false, nullptr, 0},
        {"[print(a)][open(b.tbh)]", true, nullptr, 0},
        {"[open(a.tbh)]x", true, "a.tbh", 0},
        {"[]", false, nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        const LinkRequest parsed = ParseLinkRequest(QString::fromUtf8(row.request));
        EXPECT_EQ(row.refused, parsed.Refused);
        EXPECT_EQ(row.error, parsed.ErrorNumber);
        // No path and an empty path differ: "[open()]" yields a path that is present and empty.
        if (row.openPath == nullptr) {
            EXPECT_FALSE(parsed.OpenPath.has_value());
        } else {
            ASSERT_TRUE(parsed.OpenPath.has_value());
            EXPECT_EQ(QString::fromUtf8(row.openPath), *parsed.OpenPath);
        }
    }
}

TEST(LinkRequest, OpenVerbHidesTheChooserEvenWhenThePathIsBroken) {
    EXPECT_TRUE(ParseLinkRequest(QStringLiteral("[open(]")).OpenVerbSeen);
    EXPECT_TRUE(ParseLinkRequest(QStringLiteral("[open(a.tbh)]")).OpenVerbSeen);
    EXPECT_FALSE(ParseLinkRequest(QStringLiteral("[print(a.tbh)]")).OpenVerbSeen);
}

TEST(LinkRequest, LongHostileRequestsEnd) {
    const QString brackets(100000, QLatin1Char('['));
    EXPECT_TRUE(ParseLinkRequest(brackets).Refused);
    // Ninety thousand characters of well-formed groups; the parser must come to an end and refuse
    // them, as there is more than one.
    const QString closed = QStringLiteral("[x]").repeated(30000);
    EXPECT_TRUE(ParseLinkRequest(closed).Refused);
}
