/*
 * Exercises chat message search end to end: messages are posted into groups through the service's
 * own routes, then looked up with GET /api/chat/search as a named person. One helper
 * percent-encodes the query and returns the raw reply; a second builds on it, expects status 200
 * and reduces the hits to their texts. Tests that look at error statuses, match ranges or page
 * cursors therefore use the raw reply, and the others compare lists of texts. Those comparisons
 * include order, so expected lists put the latest message first.
 */
#include <set>
#include <string>

#include "chat_test_app.h"

namespace orvane::server::chat {
namespace {

using http::verb;
using nlohmann::json;
using testing_support::ChatTestApp;
using testing_support::Reply;

// Works byte by byte, so UTF-8 text and control bytes survive the trip: a space becomes %20 and é
// becomes %C3%A9.
std::string url_encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte above 127 held in a signed char would be negative, which
    // isalnum does not accept and which would index outside the hex digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class ChatSearch : public ::testing::Test {
  protected:
    // Only `q` is encoded. `more` is appended as it stands, so it must start with "&" and already
    // be fit for a URL.
    Reply search(const std::string& as, const std::string& q, const std::string& more = "") {
        return app.call(verb::get, "/api/chat/search?q=" + url_encoded(q) + more, as);
    }

    // The texts of the messages a search finds, newest first.
    std::vector<std::string> found(const std::string& as, const std::string& q) {
        Reply reply = search(as, q);
        // A failed check here does not stop the test; the query and reply body are printed so that
        // a failing entry in a table of cases can be told apart.
        EXPECT_EQ(reply.status, 200) << q << ": " << reply.body;
        std::vector<std::string> bodies;
        for (const json& result : reply.json["data"])
            bodies.push_back(result["message"]["body"].is_null() ? "" : result["message"]["body"]);
        return bodies;
    }

    // GoogleTest builds a new fixture for each test, so no test sees groups or messages made by
    // another.
    ChatTestApp app;
};

using Texts = std::vector<std::string>;

TEST_F(ChatSearch, FindsByWordPrefixPhraseAndFoldedForm) {
    std::string channel = app.group("Priya", {"Leo"});
    app.say(channel, "Leo", "The café opens at nine");
    app.say(channel, "Priya", "Quarterly REPORT is ready");
    app.say(channel, "Leo", "ready for the report review");
    app.say(channel, "Priya", "Crème brûlée for dessert, see example.com");

    const std::vector<std::pair<std::string, Texts>> cases{
        {"report", {"ready for the report review", "Quarterly REPORT is ready"}},
        {"Report READY", {"ready for the report review", "Quarterly REPORT is ready"}},
        {"\"report is ready\"", {"Quarterly REPORT is ready"}},
        {"\u201Creport review\u201D", {"ready for the report review"}},
        {"quart", {"Quarterly REPORT is ready"}},
        {"cafe", {"The café opens at nine"}},
        {"CAFÉ", {"The café opens at nine"}},
        {"creme brulee", {"Crème brûlée for dessert, see example.com"}},
        {"example.com", {"Crème brûlée for dessert, see example.com"}},
        {"rep", {"ready for the report review", "Quarterly REPORT is ready"}},
        // Only the last word is read as the start of a longer one.
        {"rep ready", {}},
        {"nothing here", {}},
    };
    for (const auto& [q, expected] : cases)
        EXPECT_EQ(found("Leo", q), expected) << q;
}

// Ranges are half-open. The emoji fills units 0 and 1 and the space unit 2, so "Café" is 3 to 7;
// the later "café" starts at 14 and ends at 18.
TEST_F(ChatSearch, MatchedRangesAreUtf16OffsetsIntoTheBody) {
    std::string channel = app.group("Priya", {"Leo"});
    app.say(channel, "Leo", "\U0001F600 Café, then café again");
    Reply reply = search("Leo", "cafe");
    ASSERT_EQ(reply.json["data"].size(), 1u);
    // The emoji takes two code units, as the browser's strings count it.
    EXPECT_EQ(reply.json["data"][0]["ranges"],
              json::parse(R"([{"start":3,"end":7},{"start":14,"end":18}])"));
    // An unclosed quote still makes a phrase, and its last word may be a prefix. The phrase gives
    // one range from "then" at 9 to 18, covering the whole of "café" although only "caf" was
    // typed.
    reply = search("Leo", "\"then caf");
    EXPECT_EQ(reply.json["data"][0]["ranges"], json::parse(R"([{"start":9,"end":18}])"));
}

TEST_F(ChatSearch, EditedMessagesAreFoundByTheirNewTextAndDeletedOnesNotAtAll) {
    std::string channel = app.group("Priya", {"Leo"});
    std::string edited = app.say(channel, "Leo", "meeting on tuesday")["id"];
    std::string deleted = app.say(channel, "Leo", "meeting cancelled")["id"];
    ASSERT_EQ(app.call(verb::patch, "/api/chat/messages/" + edited, "Leo",
                       {{"body", "workshop on thursday"}})
                  .status,
              200);
    ASSERT_EQ(app.call(verb::delete_, "/api/chat/messages/" + deleted, "Leo").status, 200);
    EXPECT_EQ(found("Priya", "tuesday"), Texts{});
    EXPECT_EQ(found("Priya", "thursday"), Texts{"workshop on thursday"});
    EXPECT_EQ(found("Priya", "cancelled"), Texts{});
    // Both messages first contained this word, so an entry left over from either the edit or the
    // deletion would show up here.
    EXPECT_EQ(found("Priya", "meeting"), Texts{});
}

TEST_F(ChatSearch, OnlyCurrentMembersOfTheCompanyFindAConversation) {
    std::string channel = app.group("Priya", {"Leo", "Mina"});
    app.say(channel, "Priya", "secret plans for the launch");
    ASSERT_EQ(app.call(verb::delete_,
                       "/api/chat/channels/" + channel + "/members/" + app.id("Mina"), "Priya")
                  .status,
              200);

    // Jordan is an admin of the same company but not in the group, and finds nothing either. A
    // search over all conversations answers 200 with no hits, while naming a channel the person is
    // not in answers 404.
    EXPECT_EQ(found("Leo", "secret"), Texts{"secret plans for the launch"});
    EXPECT_EQ(found("Mina", "secret"), Texts{});
    EXPECT_EQ(found("Jordan", "secret"), Texts{});
    EXPECT_EQ(found("Olga", "secret"), Texts{});
    EXPECT_EQ(search("Mina", "secret", "&channelId=" + channel).status, 404);
    EXPECT_EQ(search("Olga", "secret", "&channelId=" + channel).status, 404);
}

TEST_F(ChatSearch, AttachmentNamesMatchToo) {
    std::string channel = app.group("Priya", {"Leo"});
    Reply upload = app.upload("/api/chat/attachments/upload", "Priya", "Budget-2027.pdf",
                              "application/pdf", "%PDF-1.4\n%%EOF\n");
    ASSERT_EQ(upload.status, 201) << upload.body;
    // Sent without a body, so the file name is the only text that can match. The expected list
    // with one entry means one hit; the empty list means none.
    Reply sent = app.call(verb::post, "/api/chat/channels/" + channel + "/messages", "Priya",
                          {{"attachments", {upload.json["data"]}}});
    ASSERT_EQ(sent.status, 201) << sent.body;
    app.say(channel, "Priya", "unrelated words");
    EXPECT_EQ(found("Leo", "budget"), Texts{""});
    EXPECT_EQ(found("Leo", "bu"), Texts{""});
    EXPECT_EQ(found("Olga", "budget"), Texts{});
}

TEST_F(ChatSearch, PagesNewestFirstWithoutRepeatsAndWithinOneConversation) {
    std::string channel = app.group("Priya", {"Leo"});
    std::string quiet = app.group("Priya", {"Mina"});
    for (int i = 0; i < 45; ++i)
        app.say(channel, "Leo", "status update " + std::to_string(i));
    app.say(quiet, "Mina", "status elsewhere");

    std::vector<std::string> seen;
    std::string cursor;
    // The 45 matches arrive as pages of 20, 20 and 5, starting with updates 44 to 25. The bound of
    // 10 ends the loop even if hasMore never turns false.
    for (int page = 0; page < 10; ++page) {
        Reply reply = search("Priya", "status",
                             "&channelId=" + channel + (cursor.empty() ? "" : "&before=" + cursor));
        ASSERT_EQ(reply.status, 200) << reply.body;
        for (const json& result : reply.json["data"])
            seen.push_back(result["message"]["body"]);
        // Leaves before the size check because only the last page may be short.
        if (!reply.json["meta"]["hasMore"].get<bool>())
            break;
        ASSERT_EQ(reply.json["data"].size(), 20u);
        // The last message of a page is the cursor for the next and is not returned again; the
        // total of 45 below would reveal a repeat.
        cursor = reply.json["data"].back()["message"]["id"];
    }
    ASSERT_EQ(seen.size(), 45u);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(seen[i], "status update " + std::to_string(44 - i));
    EXPECT_EQ(found("Priya", "status").size(), 20u);
    EXPECT_EQ(search("Priya", "status", "&before=msg_unknown").status, 400);
}

// Words must all occur: "near OR nothing" finds nothing because "nothing" is not in the message,
// though an obeyed OR would have matched on "near". Likewise "body:near" fails for want of the
// word "body".
TEST_F(ChatSearch, AnyTypedTextIsAWordSearchOrASentence) {
    std::string channel = app.group("Priya", {"Leo"});
    app.say(channel, "Leo", "near the end (or not) * col:umn");
    // Query syntax of either engine is read as words, never obeyed.
    const std::vector<std::pair<std::string, Texts>> cases{
        {"NEAR(the end)", {"near the end (or not) * col:umn"}},
        {"body:near", {}},
        {"col:umn", {"near the end (or not) * col:umn"}},
        {"\"unclosed near", {}},
        {"\"\"\"near\"", {"near the end (or not) * col:umn"}},
        {"near OR nothing", {}},
        {"near AND NOT end", {}},
        {"n*", {"near the end (or not) * col:umn"}},
        {"'near' & !end | <-> :*", {"near the end (or not) * col:umn"}},
        {"\\near\\", {"near the end (or not) * col:umn"}},
        {"\u2018near\u2019 \uFF07end", {"near the end (or not) * col:umn"}},
        {std::string("near\0end", 8), {"near the end (or not) * col:umn"}},
        {"^near", {"near the end (or not) * col:umn"}},
    };
    for (const auto& [q, expected] : cases)
        EXPECT_EQ(found("Leo", q), expected) << q;

    // Input without a single word is refused, as is a query of 201 letters; 200 is the longest
    // accepted. Leaving out `q` gets the same 400.
    for (const std::string& q :
         {std::string(""), std::string("   "), std::string("\"*\" ()"), std::string(201, 'a')}) {
        Reply reply = search("Leo", q);
        EXPECT_EQ(reply.status, 400) << q;
        EXPECT_FALSE(reply.json["error"].get<std::string>().empty()) << reply.body;
    }
    EXPECT_EQ(search("Leo", std::string(200, 'a')).status, 200);
    EXPECT_EQ(app.call(verb::get, "/api/chat/search", "Leo").status, 400);
}

} // namespace
} // namespace orvane::server::chat
