// The record texts: what each writer produces, and what each reader stores
// from a clipboard text.
#include "records_fixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

std::string Written(const std::function<char*(char*)>& write) {
    char buffer[400];
    std::memset(buffer, '#', sizeof buffer);
    char* result = write(buffer);
    EXPECT_EQ(result, buffer);
    return buffer;
}

TEST(RecordWriters, WriteTheExactText) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const double NaN = -std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::function<char*(char*)> write;
        const char* text;
    } cases[] = {
        {[](char* b) { return FormatCourse(b, 7); }, "Course: 7"},
        {[](char* b) { return FormatCourse(b, -20); }, "Course: -20"},
        {[](char* b) { return FormatCourse(b, 45); }, "Course: 45"},
        {[](char* b) { return FormatCourse(b, -32768); }, "Course: -32768"},
        {[](char* b) { return FormatPosition(b, 50.5, -1.25); }, "Position: 50.500000 -1.250000"},
        {[](char* b) { return FormatVector(b, 45, 2.5); }, "Vector: 45 2.500000"},
        {[](char* b) { return FormatVector(b, -1, -0.125); }, "Vector: -1 -0.125000"},
        {[](char* b) { return FormatTime(b, 0); }, "Time: 0.000000"},
        {[](char* b) { return FormatSpeed(b, 12); }, "Speed: 12.000000"},
        {[](char* b) { return FormatDistance(b, 0.0000004); }, "Distance: 0.000000"},
        {[](char* b) { return FormatNumber(b, 1e20); }, "Number: 100000000000000000000.000000"},
        {[](char* b) { return FormatNumber(b, -2.5); }, "Number: -2.500000"},
        {[&](char* b) { return FormatSpeed(b, Inf); }, "Speed: inf"},
        {[&](char* b) { return FormatDistance(b, -Inf); }, "Distance: -inf"},
        {[&](char* b) { return FormatPosition(b, NaN, 1); }, "Position: nan 1.000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.text);
}

TEST(RecordWriters, TheLargestRealFitsItsDocumentedSize) {
    std::string text = Written([](char* b) { return FormatTime(b, -1.7976931348623157e308); });
    EXPECT_EQ(text.size(), 6u + 317u);
}

// Course: the reader the calculator uses.
TEST_F(RecordsTest, CourseReader) {
    constexpr int Unchanged = 999;
    std::string hundred(100, 'C');
    struct Case {
        std::string text;
        int course;
    } cases[] = {
        {"Course: 123", 123},
        {" \t\r\n \tCourse: 045 degrees", 45},
        {"Course:\t\n-20", -20},
        {"Course: +400", 400},
        {"Course: 12.9", 12},
        {"Course: 70000", 4464},
        {"Course: -70000", -4464},
        {"Course: 65535", -1},
        {"Course: 7\nSpeed: 3.000000", 7},
        {"course: 123", Unchanged},
        {"COURSE: 123", Unchanged},
        {"Course:123", Unchanged},
        {"Course 123", Unchanged},
        {"Course: abc", Unchanged},
        {"Course: - 5", Unchanged},
        {"Course:", Unchanged},
        {"", Unchanged},
        {" \t\n", Unchanged},
        {"Speed: 12.000000", Unchanged},
        {"Vector: 45 2.500000", Unchanged},
        {hundred, Unchanged},
        {hundred + " Course: 5", Unchanged},
        {std::string(79, 'x') + "Course: 5", Unchanged},
    };
    for (const Case& c : cases) {
        PutText(c.text);
        int16_t course = Unchanged;
        PasteCourse(window, &course);
        EXPECT_EQ(course, c.course) << '"' << c.text << '"';
    }
}

TEST_F(RecordsTest, PositionAndVectorStopAtTheFirstValueThatFails) {
    constexpr double U = 777;
    struct Case {
        std::string text;
        double latitude, longitude;
    } positions[] = {
        {"Position: 50.500000 -1.250000", 50.5, -1.25},
        {"Position: 50.5 x", 50.5, U},
        {"Position: 1.5-2.5", 1.5, -2.5},
        {"Position: 1e2 .5E-1 ignored", 100, 0.05},
        {"Position: x 3", U, U},
        {"Position: 4", 4, U},
        {"Position:50 1", U, U},
        {"position: 50 1", U, U},
    };
    for (const Case& c : positions) {
        PutText(c.text);
        double latitude = U, longitude = U;
        PastePosition(window, &latitude, &longitude);
        EXPECT_EQ(latitude, c.latitude) << c.text;
        EXPECT_EQ(longitude, c.longitude) << c.text;
    }

    struct VectorCase {
        std::string text;
        int direction;
        double magnitude;
    } vectors[] = {
        {"Vector: 45 2.500000", 45, 2.5}, {"Vector: 12.5 3.5", 12, 0.5},
        {"Vector: 70000 1", 4464, 1},     {"Vector: 45", 45, U},
        {"Vector: 45 knots", 45, U},      {"Vector: 4.5", 4, 0.5},
        {"Vector: x 1", 999, U},
    };
    for (const VectorCase& c : vectors) {
        PutText(c.text);
        int16_t direction = 999;
        double magnitude = U;
        PasteVector(window, &direction, &magnitude);
        EXPECT_EQ(direction, c.direction) << c.text;
        EXPECT_EQ(magnitude, c.magnitude) << c.text;
    }
}

// Every kind reads back what its writer wrote, and no other kind's reader
// takes it.
TEST_F(RecordsTest, EachKindReadsOnlyItsOwnRecord) {
    constexpr double U = 777;
    struct Kind {
        std::function<char*(char*)> write;
        std::function<std::vector<double>(HWND)> read;
        std::vector<double> values;
    };
    auto one = [](void (*paste)(HWND, double*)) {
        return [paste](HWND w) {
            double v = U;
            paste(w, &v);
            return std::vector<double>{v};
        };
    };
    std::vector<Kind> kinds = {
        {[](char* b) { return FormatPosition(b, -33.856, 151.215); },
         [](HWND w) {
             double a = U, b = U;
             PastePosition(w, &a, &b);
             return std::vector<double>{a, b};
         },
         {-33.856, 151.215}},
        {[](char* b) { return FormatTime(b, 13.25); }, one(PasteTime), {13.25}},
        {[](char* b) { return FormatVector(b, 270, 1.5); },
         [](HWND w) {
             int16_t d = static_cast<int16_t>(U);
             double m = U;
             PasteVector(w, &d, &m);
             return std::vector<double>{double(d), m};
         },
         {270, 1.5}},
        {[](char* b) { return FormatCourse(b, -20); },
         [](HWND w) {
             int16_t c = static_cast<int16_t>(U);
             PasteCourse(w, &c);
             return std::vector<double>{double(c)};
         },
         {-20}},
        {[](char* b) { return FormatSpeed(b, 6.5); }, one(PasteSpeed), {6.5}},
        {[](char* b) { return FormatDistance(b, 120.125); }, one(PasteDistance), {120.125}},
        {[](char* b) { return FormatNumber(b, -0.5); }, one(PasteNumber), {-0.5}},
    };
    for (size_t written = 0; written < kinds.size(); ++written) {
        char buffer[80];
        kinds[written].write(buffer);
        PutText(buffer);
        for (size_t reader = 0; reader < kinds.size(); ++reader) {
            std::vector<double> got = kinds[reader].read(window);
            std::vector<double> expected =
                reader == written ? kinds[written].values : std::vector<double>(got.size(), U);
            EXPECT_EQ(got, expected) << buffer << " read by reader " << reader;
        }
    }
}

TEST_F(RecordsTest, RealsThatAreNotFiniteComeBackAsWritten) {
    char buffer[80];
    PutText(FormatSpeed(buffer, -std::numeric_limits<double>::infinity()));
    double speed = 0;
    PasteSpeed(window, &speed);
    EXPECT_EQ(speed, -std::numeric_limits<double>::infinity());
    PutText(FormatNumber(buffer, std::nan("")));
    double number = 0;
    PasteNumber(window, &number);
    EXPECT_TRUE(std::isnan(number));
}

// Another program may fill a block to its end without a terminator: the text
// is read up to the end of the block and no further.
TEST_F(RecordsTest, ATextWithoutTerminatorIsReadToTheEndOfItsBlock) {
    const char bare[] = {'C', 'o', 'u', 'r', 's', 'e', ':', ' ', '7', '7'};
    PutText(bare, sizeof bare);
    int16_t course = 0;
    PasteCourse(window, &course);
    EXPECT_EQ(course, 77);

    const char word[] = {'C', 'o', 'u', 'r', 's', 'e', ':'};
    PutText(word, sizeof word);
    course = 5;
    PasteCourse(window, &course);
    EXPECT_EQ(course, 5);
}

} // namespace
