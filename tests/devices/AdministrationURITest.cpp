#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/IPPAdditions.h"
#include "platform/Handles.h"
#include "tests/fakes/FakePlatform.h"
#include "tests/fakes/PropertyValuePrinter.h"

namespace ventras {
namespace {

struct Check {
    std::string value;
    std::string host;
    int port;

    PropertyDictionary dictionary = {};
    std::vector<std::string> log = {};
};

Check checked(std::string value, std::string host, int port) {
    Check check{std::move(value), std::move(host), port};
    const IppPtr message{ippNew()};
    auto* const attribute = ippAddString(message.get(), IPP_TAG_PRINTER, IPP_TAG_URI, "printer-more-info",
                                         nullptr, check.value.c_str());
    FakeLog log;
    IPPAdditions::ippAddURIStringFromAttribute(check.dictionary, attribute, check.host, check.port,
                                               "adminurl", log);
    check.log = log.lines();
    return check;
}

TEST(AdministrationURI, IsRebuiltOnTheHostAndPortAtWhichThePrinterWasReached) {
    struct Case {
        std::string value, host;
        int port;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"http://office.local:631/admin", "office.local", 631, "http://office.local:631/admin"},
        {"http://office.local.:631/admin", "office.local", 631, "http://office.local:631/admin"},
        {"http://OFFICE.Local:631/admin", "office.local", 631, "http://office.local:631/admin"},
        {"http://office.local/", "office", 80, "http://office:80/"},
        {"http://user:secret@office.local:80/x", "office.local", 80, "http://office.local:80/x"},
        {"http://office.local:80", "office.local", 80, "http://office.local:80/"},
        {"https://office.local/a%20b?c=d", "office.local", 443, "https://office.local:443/a%20b?c=d"},
        {"http://192.168.1.2:8080/", "192.168.1.2", 8080, "http://192.168.1.2:8080/"},
    };
    for (const auto& [value, host, port, expected] : cases) {
        const auto check = checked(value, host, port);
        const auto* stored = findText(check.dictionary, "adminurl");
        EXPECT_EQ(stored == nullptr ? "" : *stored, expected) << value;
        EXPECT_EQ(check.log, std::vector<std::string>{}) << value;
    }
}

TEST(AdministrationURI, OfAnotherHostAddsNothingAndLeavesALine) {
    const auto check = checked("http://evil.example:631/admin", "office.local", 631);
    EXPECT_EQ(check.dictionary, PropertyDictionary{});
    EXPECT_EQ(check.log,
              std::vector<std::string>{"Attr:printer-more-info incorrect host ('evil.example', must contain "
                                       "office.local) - Unsupported adminURL\n"});
}

TEST(AdministrationURI, MustContainTheWholeHostNameNotTheOtherWayRound) {
    const auto check = checked("http://office:631/", "office.local", 631);
    EXPECT_EQ(check.dictionary, PropertyDictionary{});
    EXPECT_EQ(check.log.size(), 1U);
}

TEST(AdministrationURI, OnAnotherPortAddsNothingAndLeavesALine) {
    const auto check = checked("http://office.local:80/admin", "office.local", 631);
    EXPECT_EQ(check.dictionary, PropertyDictionary{});
    EXPECT_EQ(check.log,
              std::vector<std::string>{"Attr:printer-more-info incorrect port number (80, must be 631) - "
                                       "Unsupported adminURL\n"});
}

TEST(AdministrationURI, HasItsHostCheckedBeforeItsPort) {
    const auto check = checked("http://evil.example:80/", "office.local", 631);
    ASSERT_EQ(check.log.size(), 1U);
    EXPECT_TRUE(check.log.front().starts_with("Attr:printer-more-info incorrect host")) << check.log.front();
}

TEST(AdministrationURI, ThatIsNoCompleteURIAddsNothingAndSaysNothing) {
    const std::vector<std::string> values{
        "",
        "office.local",
        "//office.local:631/admin",
        "gopher://office.local:631/",
        "http://office.local:99999/",
        "http://office.local:x/",
        "http://[::1/",
        "http://office.local/%zz",
        "averyverylongschemename://office.local:631/",
    };
    for (const auto& value : values) {
        const auto check = checked(value, "office.local", 631);
        EXPECT_EQ(check.dictionary, PropertyDictionary{}) << value;
        EXPECT_EQ(check.log, std::vector<std::string>{}) << value;
    }
}

TEST(AdministrationURI, IsCutWhereItsPathIsLongerThanTheRoomForIt) {
    const auto check = checked("http://office.local:631/" + std::string(300, 'p'), "office.local", 631);
    EXPECT_EQ(check.dictionary,
              (PropertyDictionary{{"adminurl", "http://office.local:631/" + std::string(254, 'p')}}));
}

}  // namespace
}  // namespace ventras
