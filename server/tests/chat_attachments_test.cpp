/*
 * Drives the chat attachment and library endpoints through ChatTestApp and checks statuses, JSON,
 * file bytes and the events sent to members. The usual path is that upload() stores a file and
 * returns its JSON, send_file() or the share endpoint puts it into a conversation, and a download,
 * an event or library() then shows who can reach it. The app is a member of the fixture, so
 * GoogleTest builds a new one for each test and no state passes between tests through it. Events
 * wait in the app until take_events() collects them, so what a test sees there depends on when
 * they were last drained.
 */
#include <map>
#include <memory>
#include <set>

#include <vips/vips.h>

#include "chat_test_app.h"

namespace orvane::server::chat {
namespace {

using http::verb;
using nlohmann::json;
using testing_support::ChatTestApp;
using testing_support::Reply;

// Deleter for memory that GLib allocated. The buffer from vips_pngsave_buffer has to go back
// through g_free, not through delete.
struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};
// A VipsImage is a reference-counted GObject, so its owner gives up a reference instead of
// deleting the object.
struct GUnref {
    void operator()(void* object) const { g_object_unref(object); }
};

// A small black PNG, made by the same image library the server decodes with.
std::string make_png() {
    // libvips has to be started before its other calls. Every failure in this function gives an
    // empty string, because it runs outside a test and has no assertion to fail.
    if (VIPS_INIT("chat_attachments_test") != 0)
        return {};
    VipsImage* raw = nullptr;
    // The closing nullptr ends the variadic list of optional arguments; without it libvips would
    // read past the real ones.
    if (vips_black(&raw, 8, 6, nullptr) != 0)
        return {};
    // Ownership is taken before the save, so the early return below also releases the image.
    std::unique_ptr<VipsImage, GUnref> black(raw);
    void* out = nullptr;
    std::size_t length = 0;
    if (vips_pngsave_buffer(black.get(), &out, &length, nullptr) != 0)
        return {};
    std::unique_ptr<void, GFree> owned(out);
    // The length is passed because PNG data holds zero bytes, where a plain C string would stop.
    // The copy is complete before the owned buffer is freed.
    return std::string(static_cast<char*>(out), length);
}

// Built once during static initialization, before main runs any test. The tests only read it, so
// they can share it.
const std::string tiny_png = make_png();

class ChatAttachments : public ::testing::Test {
  protected:
    // The default target is the chat upload; library tests pass their own. The check is EXPECT
    // because ASSERT macros need a function that returns void.
    json upload(const std::string& as, const std::string& name, const std::string& type,
                const std::string& bytes,
                const std::string& target = "/api/chat/attachments/upload") {
        Reply reply = app.upload(target, as, name, type, bytes);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.json["data"];
    }

    // Without text the request has no "body" key at all, which is how a message that carries just
    // a file is sent.
    json send_file(const std::string& channel, const std::string& as, const json& attachment,
                   const json& text = nullptr) {
        // The inner braces make a one-element array around the attachment, since the endpoint
        // takes a list.
        json body{{"attachments", {attachment}}};
        if (!text.is_null())
            body["body"] = text;
        Reply reply = app.call(verb::post, "/api/chat/channels/" + channel + "/messages", as, body);
        EXPECT_EQ(reply.status, 201) << reply.body;
        // Drops the events of this send, so that a later take_events() in the test starts from the
        // next action.
        app.take_events();
        return reply.json["data"];
    }

    // The query is appended as it stands, so callers write the leading question mark and do the
    // percent-encoding. The status isn't checked here.
    json library(const std::string& as, const std::string& query = "") {
        return app.call(verb::get, "/api/chat/library" + query, as).json;
    }

    ChatTestApp app;
};

TEST_F(ChatAttachments, UploadSendDownloadRoundTrip) {
    std::string channel = app.group("Priya", {"Leo"});
    // The declared type is the generic one, so the text/markdown expected below can't simply be an
    // echo of it. The content is 8 bytes, counting the space and the newline.
    json attachment = upload("Priya", "notes.md", "application/octet-stream", "# Notes\n");
    EXPECT_EQ(attachment["mimeType"], "text/markdown");
    EXPECT_EQ(attachment["fileName"], "notes.md");
    EXPECT_EQ(attachment["sizeBytes"], 8);
    EXPECT_TRUE(std::string(attachment["fileUrl"]).starts_with("http://files.test/files/"));

    json message = send_file(channel, "Priya", attachment);
    ASSERT_EQ(message["attachments"].size(), 1u);
    EXPECT_EQ(message["attachments"][0]["id"], attachment["id"]);
    EXPECT_TRUE(message["body"].is_null());

    // Leo didn't upload the file but can fetch it as a member of the group it was sent to. Mina is
    // outside and gets 404, the same answer as for a file that doesn't exist.
    Reply download = app.call(
        verb::get, "/api/chat/attachments/" + std::string(attachment["id"]) + "/download", "Leo");
    ASSERT_EQ(download.status, 200);
    EXPECT_EQ(download.body, "# Notes\n");
    EXPECT_EQ(download.headers[http::field::content_length], "8");
    EXPECT_EQ(download.headers[http::field::content_type], "text/markdown");
    EXPECT_EQ(app.call(verb::get,
                       "/api/chat/attachments/" + std::string(attachment["id"]) + "/download",
                       "Mina")
                  .status,
              404);
    // Leo may download this file, so the 404 here is about Markdown having no preview and not
    // about access.
    EXPECT_EQ(app.call(verb::get,
                       "/api/chat/attachments/" + std::string(attachment["id"]) + "/preview", "Leo")
                  .status,
              404);
}

TEST_F(ChatAttachments, ImagesAreStoredAsWebp) {
    // The name has two dots to show that just the last extension is replaced: holiday.photo.png
    // comes back as holiday.photo.webp.
    json attachment = upload("Priya", "holiday.photo.png", "image/png", tiny_png);
    EXPECT_EQ(attachment["mimeType"], "image/webp");
    EXPECT_TRUE(std::string(attachment["fileUrl"]).ends_with(".webp"));
    Reply download = app.call(
        verb::get, "/api/chat/attachments/" + std::string(attachment["id"]) + "/download", "Priya");
    ASSERT_EQ(download.status, 200);
    // A WebP file is a RIFF container: four bytes of "RIFF", four of size, then "WEBP" at offset
    // 8.
    EXPECT_EQ(download.body.substr(8, 4), "WEBP");
    EXPECT_EQ(std::to_string(download.body.size()), download.headers[http::field::content_length]);
    // The recorded size has to be that of the converted image, not of the PNG that was sent.
    EXPECT_EQ(attachment["sizeBytes"], download.body.size());
    EXPECT_NE(download.headers[http::field::content_disposition].find("holiday.photo.webp"),
              std::string::npos);
}

// Unlike images, a PDF is stored and previewed byte for byte.
TEST_F(ChatAttachments, PdfPreviewsAsItself) {
    json pdf = upload("Priya", "report.pdf", "application/pdf", "%PDF-1.4\n%%EOF\n");
    Reply preview = app.call(
        verb::get, "/api/chat/attachments/" + std::string(pdf["id"]) + "/preview", "Priya");
    ASSERT_EQ(preview.status, 200);
    EXPECT_EQ(preview.headers[http::field::content_type], "application/pdf");
    EXPECT_EQ(preview.body, "%PDF-1.4\n%%EOF\n");
}

// One upload and the status it should get. The bytes are a std::string because one case computes
// them, while the other fields point at literals.
struct UploadCase {
    const char* label;
    const char* as;
    const char* name;
    const char* type;
    std::string bytes;
    int status;
};

TEST_F(ChatAttachments, TypeRulesAreEnforcedOnTheServer) {
    // 415 means the type is refused, either by name or because the content contradicts the name;
    // 422 means the type is accepted but the image can't be decoded. The two installer rows differ
    // in the user alone, so the role decides between them. The broken image keeps 40 bytes, which
    // covers the 8-byte PNG signature and the 25-byte header chunk, so it still looks like a PNG
    // until it is decoded.
    const std::vector<UploadCase> cases{
        {"zip", "Priya", "archive.zip", "application/zip", "PK\x03\x04", 415},
        {"html", "Priya", "page.html", "text/html", "<html>", 415},
        {"installer for a user", "Priya", "setup.exe", "application/octet-stream", "MZ\x90", 415},
        {"installer for a super admin", "Avery", "setup.exe", "application/octet-stream", "MZ\x90",
         201},
        {"name says png, bytes are text", "Priya", "fake.png", "image/png", "just text", 415},
        {"name says pdf, bytes are html", "Priya", "fake.pdf", "application/pdf", "<script>", 415},
        {"readme without extension", "Priya", "README", "", "read me", 201},
        {"broken image", "Priya", "broken.png", "image/png", tiny_png.substr(0, 40), 422},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.label);
        Reply reply = app.upload("/api/chat/attachments/upload", c.as, c.name, c.type, c.bytes);
        EXPECT_EQ(reply.status, c.status) << reply.body;
    }
    Reply refused =
        app.upload("/api/chat/attachments/upload", "Priya", "archive.zip", "application/zip", "PK");
    EXPECT_EQ(refused.json["error"], "\"archive.zip\" isn't a supported file type. Allowed: PDF, "
                                     "Word, PowerPoint, Excel, CSV, JSON, TXT, "
                                     "Markdown, README or images.");
}

TEST_F(ChatAttachments, SizeLimitFollowsTheRole) {
    // 26,214,400 is 25 x 1024 x 1024, the 25.0 MB of the message below. The limit is inclusive:
    // this size passes and one more byte gives 413.
    const std::string at_limit(26'214'400, 'a');
    EXPECT_EQ(app.upload("/api/chat/attachments/upload", "Priya", "big.txt", "text/plain", at_limit)
                  .status,
              201);
    Reply over = app.upload("/api/chat/attachments/upload", "Priya", "big.txt", "text/plain",
                            at_limit + "a");
    EXPECT_EQ(over.status, 413);
    // Refused while it arrives, before its whole size is known.
    EXPECT_EQ(over.json["error"], "\"big.txt\" is too large — attachments are limited to 25.0 MB.");
    // The same oversized content passes for a super admin, so the limit belongs to the role and
    // not to the endpoint.
    EXPECT_EQ(
        app.upload("/api/chat/attachments/upload", "Avery", "big.txt", "text/plain", at_limit + "a")
            .status,
        201);
}

TEST_F(ChatAttachments, MalformedUploadsAreRefused) {
    // Two ways of sending no usable file: a form part with an empty file name, and a JSON body
    // where a form is expected.
    Reply no_file = app.upload("/api/chat/attachments/upload", "Priya", "", "text/plain", "x");
    EXPECT_EQ(no_file.status, 400);
    EXPECT_EQ(app.call(verb::post, "/api/chat/attachments/upload", "Priya", {{"file", "x"}}).status,
              400);
}

// The parser's own words are for developers; a person reads one sentence.
TEST_F(ChatAttachments, UnreadableFormsAreRefusedInASentence) {
    for (const char* target :
         {"/api/chat/attachments/upload", "/api/chat/library/upload", "/auth/me/avatar"}) {
        SCOPED_TRACE(target);
        // The line break inside the type gives the form part a header line without a colon, which
        // the parser can't read. The second request isn't a form at all. Both have to end in the
        // same sentence on all three endpoints.
        const std::vector<Reply> replies{
            app.upload(target, "Priya", "a.txt", "text/plain\r\nno colon here", "x"),
            app.call(verb::post, target, "Priya", {{"file", "x"}}),
        };
        for (const Reply& reply : replies) {
            EXPECT_EQ(reply.status, 400);
            EXPECT_EQ(reply.json["error"], "The upload could not be read. Please try again.");
        }
    }
}

TEST_F(ChatAttachments, SharingReachesOnlyTheChosenConversations) {
    std::string first = app.group("Priya", {"Leo"});
    std::string second = app.group("Priya", {"Mina"});
    // Leo is a member here and Priya isn't, so the same conversation serves as forbidden for her
    // and allowed for him.
    std::string not_mine = app.group("Jordan", {"Leo"});
    json attachment = upload("Priya", "plan.txt", "text/plain", "plan");
    const std::string share = "/api/chat/attachments/" + std::string(attachment["id"]) + "/share";

    // An empty list is a bad request, while a list with one conversation that isn't the sender's
    // fails as a whole.
    EXPECT_EQ(app.call(verb::post, share, "Priya", {{"channelIds", json::array()}}).status, 400);
    EXPECT_EQ(app.call(verb::post, share, "Priya", {{"channelIds", {first, not_mine}}}).status,
              404);
    EXPECT_EQ(app.call(verb::post, share, "Priya",
                       {{"channelIds", {first}}, {"body", std::string(4001, 'x')}})
                  .status,
              400);
    EXPECT_EQ(app.call(verb::post, share, "Leo", {{"channelIds", {not_mine}}}).status,
              404); // not Leo's file yet
    // Checked after the four refusals together. The mixed list named a conversation Priya belongs
    // to, and even that one must not have received anything.
    EXPECT_TRUE(app.take_events().empty());

    // The text is 4,002 characters as sent and 4,000 once trimmed. It is accepted, so the limit
    // applies after trimming; 4,001 without spaces was refused above.
    Reply shared =
        app.call(verb::post, share, "Priya",
                 {{"channelIds", {first, second}}, {"body", " " + std::string(4000, 'y') + " "}});
    ASSERT_EQ(shared.status, 201) << shared.body;
    ASSERT_EQ(shared.json["data"]["sent"].size(), 2u);
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 2u);
    // The events are expected in the order of channelIds, one for each conversation.
    EXPECT_EQ(events[0].data["channelId"], first);
    // Compared as sets because the order of recipients doesn't matter. The sender is among them.
    EXPECT_EQ(std::set<std::string>(events[0].user_ids.begin(), events[0].user_ids.end()),
              (std::set<std::string>{app.id("Priya"), app.id("Leo")}));
    EXPECT_EQ(events[1].data["channelId"], second);
    EXPECT_EQ(events[1].data["body"], std::string(4000, 'y'));
    // The same URL shows that sharing points at the stored file and doesn't make another copy
    // under a new address.
    EXPECT_EQ(events[1].data["attachments"][0]["fileUrl"], attachment["fileUrl"]);

    // Leo sees it now and may pass it on to a conversation of his.
    EXPECT_EQ(app.call(verb::post, share, "Leo", {{"channelIds", {not_mine}}}).status, 201);
}

TEST_F(ChatAttachments, ShareAcceptsAtMostTwentyConversations) {
    json channel_ids = json::array();
    // Groups with identical members are separate conversations, so one colleague is enough to make
    // 21 of them.
    for (int i = 0; i < 21; ++i)
        channel_ids.push_back(app.group("Priya", {"Leo"}));
    json attachment = upload("Priya", "a.txt", "text/plain", "a");
    const std::string share = "/api/chat/attachments/" + std::string(attachment["id"]) + "/share";
    EXPECT_EQ(app.call(verb::post, share, "Priya", {{"channelIds", channel_ids}}).status, 400);
    // Removing one entry turns the refused 21 into 20, so the limit itself is allowed.
    channel_ids.erase(channel_ids.size() - 1);
    Reply shared = app.call(verb::post, share, "Priya", {{"channelIds", channel_ids}});
    ASSERT_EQ(shared.status, 201);
    EXPECT_EQ(shared.json["data"]["sent"].size(), 20u);
}

TEST_F(ChatAttachments, RemovalIsForTheOwnerOrASuperAdminAndReachesEveryMessage) {
    std::string channel = app.group("Priya", {"Leo", "Avery"});
    json attachment = upload("Priya", "a.txt", "text/plain", "a");
    // The same file goes out twice, alone and with text, because removal treats the two messages
    // differently.
    json bare = send_file(channel, "Priya", attachment);
    json with_text = send_file(channel, "Priya", attachment, "see this");
    const std::string remove = "/api/chat/attachments/" + std::string(attachment["id"]);

    // Leo can see the file but doesn't own it, so he gets 403; Mina can't see it and gets 404.
    // Both refusals come before the real removal, after which the file would be gone for them too.
    EXPECT_EQ(app.call(verb::delete_, remove, "Leo").status, 403);
    EXPECT_EQ(app.call(verb::delete_, remove, "Mina").status, 404);
    ASSERT_EQ(app.call(verb::delete_, remove, "Avery").status, 200);

    // The message that only carried the file goes; the one with text stays, without it.
    std::map<std::string, json> by_type;
    // Keyed by type, so the checks don't depend on which of the two events comes first.
    for (const auto& event : app.take_events())
        by_type[event.type] = event.data;
    ASSERT_EQ(by_type.size(), 2u);
    EXPECT_EQ(by_type["message_deleted"]["id"], bare["id"]);
    EXPECT_EQ(by_type["message_edited"]["id"], with_text["id"]);
    EXPECT_EQ(by_type["message_edited"]["body"], "see this");
    EXPECT_TRUE(by_type["message_edited"]["attachments"].empty());
    EXPECT_TRUE(library("Leo")["data"].empty());
    EXPECT_EQ(app.call(verb::get, remove + "/download", "Priya").status, 404);
}

TEST_F(ChatAttachments, LibraryShowsWhatTheUserCanSeeNewestFirst) {
    std::string channel = app.group("Priya", {"Leo"});
    json sent = upload("Priya", "shared.txt", "text/plain", "s");
    send_file(channel, "Priya", sent);
    // A library upload is listed at once with no channel. The chat upload that follows is never
    // sent, so it must stay out even for its owner.
    json personal = upload("Priya", "mine.png", "image/png", tiny_png, "/api/chat/library/upload");
    EXPECT_TRUE(personal["channelId"].is_null());
    upload("Priya", "never-sent.txt", "text/plain", "p");

    json own = library("Priya");
    ASSERT_EQ(own["data"].size(), 2u);
    EXPECT_EQ(own["data"][0]["fileName"], "mine.png");
    EXPECT_EQ(own["data"][1]["fileName"], "shared.txt");
    EXPECT_EQ(own["data"][1]["channelId"], channel);
    EXPECT_EQ(own["data"][1]["sharedBy"]["fullName"], "Priya Shah");
    EXPECT_EQ(own["meta"]["hasMore"], false);

    json leos = library("Leo");
    ASSERT_EQ(leos["data"].size(), 1u);
    EXPECT_EQ(leos["data"][0]["fileName"], "shared.txt");
    EXPECT_TRUE(library("Mina")["data"].empty());

    EXPECT_EQ(library("Priya", "?kind=image")["data"].size(), 1u);
    EXPECT_EQ(library("Priya", "?kind=file")["data"][0]["fileName"], "shared.txt");
    EXPECT_EQ(library("Priya", "?q=SHAR")["data"].size(), 1u);
    // %25 is an encoded percent sign. It has to be matched as a plain character: as a wildcard it
    // would return both files.
    EXPECT_TRUE(library("Priya", "?q=%25")["data"].empty());
    // One letter is enough to search, and "h" occurs in shared.txt but not in mine.png.
    EXPECT_EQ(library("Priya", "?q=h")["data"].size(), 1u);
    EXPECT_TRUE(library("Priya", "?q=zzz")["data"].empty());
    EXPECT_EQ(app.call(verb::get, "/api/chat/library?kind=video", "Priya").status, 400);
    // Text that isn't a time is refused, and so is the well-formed time in the year 2611 below.
    EXPECT_EQ(app.call(verb::get, "/api/chat/library?before=yesterday", "Priya").status, 400);
    EXPECT_EQ(
        app.call(verb::get, "/api/chat/library?before=2611-07-31T00:00:00.000Z", "Priya").status,
        400);
}

TEST_F(ChatAttachments, LibrarySearchFindsAnyPartOfANameWhateverItHolds) {
    // The upload order matters, since results come newest first: Übersicht.txt leads and Quarterly
    // Report.txt comes last.
    for (const char* name :
         {"Quarterly Report.txt", "report (final)* v2.txt", "notes AND more.txt", "Übersicht.txt"})
        upload("Priya", name, "text/plain", "x", "/api/chat/library/upload");
    // Takes an already percent-encoded query and keeps the order of the reply, so callers can
    // check ranking as well as matches.
    auto found = [&](const std::string& query) {
        std::vector<std::string> names;
        // The reply is held here: a loop over a member of a temporary would read freed memory.
        const json reply = library("Priya", "?q=" + query);
        for (const json& item : reply["data"])
            names.push_back(item["fileName"]);
        return names;
    };
    EXPECT_EQ(found("rEpOrT").size(), 2u);
    EXPECT_EQ(found("(final)*%20v"), std::vector<std::string>{"report (final)* v2.txt"});
    EXPECT_EQ(found("AND%20more"), std::vector<std::string>{"notes AND more.txt"});
    // OR is searched as text, not as an operator, and is found inside "more", "report" and
    // "Report".
    EXPECT_EQ(found("OR"), (std::vector<std::string>{"notes AND more.txt", "report (final)* v2.txt",
                                                     "Quarterly Report.txt"}));
    // %C3%9C is the UTF-8 form of Ü.
    EXPECT_EQ(found("%C3%9Cbers"), std::vector<std::string>{"Übersicht.txt"});
    // The search text must occur in one piece. Here a parenthesis stands between "report" and
    // "final", so the two words alone don't match.
    EXPECT_TRUE(found("report%20final").empty());
    EXPECT_EQ(found("*"), std::vector<std::string>{"report (final)* v2.txt"});
}

TEST_F(ChatAttachments, LibraryPagesByCreationTimeWithoutGapsOrRepeats) {
    for (int i = 0; i < 65; ++i)
        upload("Priya", "f" + std::to_string(i) + ".txt", "text/plain", "x",
               "/api/chat/library/upload");
    std::vector<std::string> names;
    std::string query;
    // The page cap ends the loop if hasMore stays true; the count below then fails instead of the
    // test hanging.
    for (int page = 0; page < 5; ++page) {
        json reply = library("Priya", query);
        for (const json& item : reply["data"])
            names.push_back(item["fileName"]);
        if (!reply["meta"]["hasMore"].get<bool>())
            break;
        // The last item is the oldest of the page, so its creation time leads on to older files.
        query = "?before=" + std::string(reply["data"].back()["createdAt"]);
    }
    ASSERT_EQ(names.size(), 65u);
    // Position 0 must hold f64 and position 64 f0, so a gap, a repeat or a swap shows up as a
    // wrong name.
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(names[i], "f" + std::to_string(64 - i) + ".txt");
}

} // namespace
} // namespace orvane::server::chat
