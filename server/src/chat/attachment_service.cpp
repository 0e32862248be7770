/*
 * Takes chat files from upload to removal, with rows in the chat store and bytes in the file
 * store. An upload is checked, stored and then recorded; sharing posts messages that show an
 * existing attachment; removal deletes the file's row and settles the messages that showed it.
 * Downloads and previews first look up the row through visible_file, then open the bytes outside
 * that transaction. The file store takes no part in the transactions, so upload itself undoes its
 * file when the row can't be saved.
 */
#include "chat/attachment_service.h"

#include <set>

#include "chat/access.h"
#include "chat/chat_json.h"
#include "chat/chat_work.h"
#include "chat/message_posting.h"
#include "core/log.h"
#include "core/random.h"
#include "core/utf8.h"
#include "http/upload_form.h"
#include "media/file_type.h"
#include "media/image.h"
#include "media/slides_pdf.h"

namespace orvane::server::chat {
namespace {

// What check_upload passes on to store_upload and to the saved row. The type and size describe the
// bytes that will be stored, which for an image are not the ones received.
struct CheckedFile {
    std::string mime_type;
    // Images become new WebP bytes; every other file is stored as it was received.
    std::optional<std::string> converted;
    std::uint64_t size = 0;
};

// The same checks the client makes, made again here, plus the content check.
Outcome<CheckedFile> check_upload(const Actor& actor, const UploadedFile& file) {
    AttachmentLimits limits = attachment_limits_for_role(actor.role);
    const std::uint64_t size = file.content.size();
    // The limit applies to the size received, before any conversion, and is tested before any
    // content is read.
    if (size > limits.max_bytes)
        return refuse(413, too_large_text(file.file_name, size, limits.max_bytes));
    auto type = resolve_attachment_type(file.file_name, file.reported_type, limits.installers);
    if (!type)
        return refuse(415, unsupported_type_text(file.file_name, limits));
    // The start of the file is enough to compare content with type; only images are read whole,
    // further down, because they must be converted.
    auto head = file.content.read(k_content_sniff_bytes);
    if (!head)
        return head.error();
    if (!content_matches_type(*type, *head))
        return refuse(415,
                      "\"" + file.file_name + "\" doesn't look like the file type its name says.");
    if (!is_image_type(*type))
        return CheckedFile{*type, std::nullopt, size};
    auto bytes = file.content.read();
    if (!bytes)
        return bytes.error();
    auto webp = convert_to_webp(*bytes);
    // The converter's status is kept and the file's name is put in front of its text, so that the
    // sender can tell which file failed.
    if (!webp)
        return refuse(webp.error().status, "\"" + file.file_name + "\": " + webp.error().text);
    // The size is taken before the bytes are moved out: initialisers in braces run from left to
    // right, so webp->size() after the move would read a moved-from string.
    const std::uint64_t webp_size = webp->size();
    return CheckedFile{"image/webp", std::move(*webp), webp_size};
}

// Keeps the checked file in the store: converted bytes are written, anything else is moved
// in from where it arrived.
Outcome<std::string> store_upload(FileStore& files, UploadedFile& file,
                                  const CheckedFile& checked) {
    if (checked.converted)
        return files.put(*checked.converted, stored_extension(checked.mime_type));
    auto stored = files.adopt(file.content.path(), stored_extension(checked.mime_type));
    // The upload gives up its file only once the store has taken it over; if adopt fails, the
    // upload still owns what it received.
    if (stored)
        file.content.disown();
    return stored;
}

// A stored file is sent from disk as it is read, never held whole in memory.
Outcome<ReplyContent> open_stored(const FileStore& files, const StoredFile& file) {
    auto path = files.find(file.stored_name);
    if (!path) {
        log_line("stored file missing: " + file.stored_name);
        return refuse(404, "The file is no longer available.");
    }
    // A file that is found but can't be opened is a fault of the server, unlike the missing one
    // above, which gets 404.
    auto content = ReplyContent::open_file(*path);
    if (!content)
        return internal_failure();
    return std::move(*content);
}

// After a file is removed, each message that showed it is either edited (something is
// left) or deleted (nothing is left).
void settle_messages(ChatTransaction& tx, Aftermath& after,
                     const std::set<std::string>& message_ids, const FileUrl& file_url) {
    // The caller must have deleted the file in this same transaction already, since what is left
    // of a message is judged by the attachments still found for it.
    for (const std::string& id : message_ids) {
        auto message = tx.message(id);
        if (!message)
            continue;
        std::vector<std::string> told = tx.current_member_ids(message->channel_id);
        // A message with text, or with another file beside the removed one, stays and is sent out
        // again as edited. One that had just this file and no text goes.
        if (!message->body && tx.message_attachments(id).empty()) {
            tx.delete_message(id);
            after.publish(std::move(told), "message_deleted", {{"id", id}});
        } else {
            after.publish(std::move(told), "message_edited",
                          message_json(message_view(tx, *message), file_url));
        }
    }
}

constexpr const char* k_no_preview = "No preview is available for this file.";

// The extension a presentation type is converted from, or none for anything else.
std::optional<std::string_view> slides_extension(std::string_view mime_type) {
    if (mime_type == "application/vnd.ms-powerpoint")
        return "ppt";
    if (mime_type == "application/vnd.openxmlformats-officedocument.presentationml.presentation")
        return "pptx";
    return std::nullopt;
}

// "deck.pptx" previews as "deck.pdf".
std::string pdf_name(std::string_view file_name) {
    // A leading dot doesn't count as the start of an extension: ".pptx" becomes ".pptx.pdf", not
    // ".pdf". A name without a dot, such as "deck", becomes "deck.pdf".
    const std::size_t dot = file_name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file_name
                                                                 : file_name.substr(0, dot)) +
           ".pdf";
}

// A presentation's PDF: converted once, then kept beside the stored file. A conversion that
// failed is not tried again.
Outcome<ReplyContent> slides_preview(FileStore& files, FailedPreviews& failed,
                                     const StoredFile& file, std::string_view extension) {
    if (auto cached = files.find_preview(file.stored_name)) {
        // A kept preview that can't be opened is no error: control falls through and the PDF is
        // made again, unless a failure is on record for this file.
        if (auto content = ReplyContent::open_file(*cached))
            return std::move(*content);
    }
    if (failed.contains(file.stored_name))
        return refuse(404, k_no_preview);
    auto source = files.find(file.stored_name);
    // A missing source is not recorded as a failed conversion, because nothing was converted.
    if (!source)
        return refuse(404, k_no_preview);
    auto pdf = slides_to_pdf(*source, extension);
    if (!pdf) {
        failed.add(file.stored_name);
        return pdf.error();
    }
    // A preview that could not be kept is made again next time.
    (void)files.put_preview(file.stored_name, *pdf);
    // The reply carries the PDF from memory, so it doesn't depend on whether keeping a copy
    // worked.
    return ReplyContent(std::move(*pdf));
}

} // namespace

std::string download_name(std::string_view file_name, std::string_view mime_type) {
    if (!is_image_type(mime_type))
        return std::string(file_name);
    std::size_t dot = file_name.rfind('.');
    // A dot counts only when something follows it and no slash comes after it. In "v1.2/photo" the
    // last dot belongs to the folder, so the result is "v1.2/photo.webp" and not "v1.webp".
    bool has_extension = dot != std::string_view::npos && dot + 1 < file_name.size() &&
                         file_name.find_first_of("/\\", dot) == std::string_view::npos;
    return std::string(has_extension ? file_name.substr(0, dot) : file_name) + ".webp";
}

// The bytes are stored before the row is written, so a saved row names a file that is already in
// place. The reverse order could show others an attachment with nothing behind it.
Outcome<AttachmentRow> AttachmentService::upload(const Actor& actor, UploadedFile& file,
                                                 UploadTarget target) {
    auto checked = check_upload(actor, file);
    if (!checked)
        return checked.error();
    auto stored = store_upload(m_context.files, file, *checked);
    if (!stored)
        return stored.error();
    Millis now = now_millis(m_context.clock);
    auto saved = write_then_publish(
        m_context, "store upload", [&](ChatTransaction& tx, Aftermath&) -> Outcome<AttachmentRow> {
            // The row keeps the name as uploaded even when the image became WebP; download_name
            // changes the extension when the file is sent.
            StoredFile stored_file{random_id("file_"),
                                   actor.company_id,
                                   actor.id,
                                   file.file_name,
                                   checked->mime_type,
                                   static_cast<std::int64_t>(checked->size),
                                   *stored,
                                   now};
            tx.insert_file(stored_file);
            AttachmentRow attachment{random_id("att_"),
                                     stored_file,
                                     target == UploadTarget::Library ? AttachmentPlace::Library
                                                                     : AttachmentPlace::Pending,
                                     std::nullopt,
                                     std::nullopt,
                                     actor.id,
                                     {},
                                     tx.next_attachment_time(now)};
            tx.insert_attachment(attachment, 0);
            // The row is read back so that the caller gets it as the store holds it. It can be
            // dereferenced because it was inserted just above.
            return *tx.attachment(attachment.id);
        });
    // A failed transaction doesn't undo the file store, so the new file is removed here; otherwise
    // it would stay with no row naming it.
    if (!saved)
        m_context.files.remove(*stored);
    return saved;
}

Outcome<std::vector<MessageView>>
AttachmentService::share(const Actor& actor, std::string_view attachment_id, const Share& share) {
    Millis now = now_millis(m_context.clock);
    return write_then_publish(
        m_context, "share attachment",
        [&](ChatTransaction& tx, Aftermath& after) -> Outcome<std::vector<MessageView>> {
            auto attachment = tx.attachment(attachment_id);
            if (!attachment || !can_see(tx, *attachment, actor))
                return refuse(404, k_attachment_not_found);
            // Each conversation is checked before the first message is posted. If the third of
            // three ids is refused, nothing has been sent to the first two.
            std::vector<ChannelRow> channels;
            for (const std::string& id : share.channel_ids) {
                ORVANE_TRY(channel, member_channel(tx, id, actor));
                if (auto active = require_active(*channel); !active)
                    return active.error();
                channels.push_back(std::move(*channel));
            }
            std::vector<MessageView> sent;
            // The messages share the one `now` taken before the transaction, and each refers to
            // the same attachment id.
            for (const ChannelRow& channel : channels) {
                ORVANE_TRY(message,
                           post_message(tx, after, actor, channel, share.note,
                                        {std::string(attachment_id)}, now, m_context.file_url));
                sent.push_back(std::move(*message));
            }
            return sent;
        });
}

// This changes rows and queues events but leaves the bytes in the file store alone. The returned
// row still carries stored_name, which says where they are.
Outcome<StoredFile> AttachmentService::remove(const Actor& actor, std::string_view attachment_id) {
    return write_then_publish(
        m_context, "remove attachment",
        [&](ChatTransaction& tx, Aftermath& after) -> Outcome<StoredFile> {
            auto attachment = tx.attachment(attachment_id);
            if (!attachment || attachment->file.company_id != actor.company_id)
                return refuse(404, k_attachment_not_found);
            bool owner = attachment->file.owner_id == actor.id;
            // Within the company, the owner and a SUPER_ADMIN may delete. Others get 403 only for
            // a file they can see; for one they can't, the 404 doesn't give away that it exists.
            if (!owner && actor.role != "SUPER_ADMIN") {
                if (!can_see(tx, *attachment, actor))
                    return refuse(404, k_attachment_not_found);
                return refuse(403, "Only the person who uploaded this file can delete it.");
            }
            // One file can have several attachments, as sharing adds more. The set makes a message
            // that shows it twice get settled once, and it is filled before the delete because the
            // link from file to messages is needed afterwards.
            std::set<std::string> message_ids;
            for (const AttachmentRow& shown : tx.file_attachments(attachment->file.id))
                if (shown.message_id)
                    message_ids.insert(*shown.message_id);
            tx.delete_file(attachment->file.id);
            settle_messages(tx, after, message_ids, m_context.file_url);
            return attachment->file;
        });
}

Outcome<StoredFile> AttachmentService::visible_file(const Actor& actor,
                                                    std::string_view attachment_id) {
    // The read yields no value of its own, so the row leaves the callback through this variable.
    // It is set on the one path that succeeds, which is why it can be dereferenced once `found`
    // has been checked.
    std::optional<StoredFile> file;
    auto found = m_context.store.read("find attachment", [&](ChatTransaction& tx) -> Outcome<void> {
        auto attachment = tx.attachment(attachment_id);
        if (!attachment || !can_see(tx, *attachment, actor))
            return refuse(404, k_attachment_not_found);
        file = attachment->file;
        return {};
    });
    if (!found)
        return found.error();
    return std::move(*file);
}

Outcome<FileDownload> AttachmentService::download(const Actor& actor,
                                                  std::string_view attachment_id) {
    ORVANE_TRY(file, visible_file(actor, attachment_id));
    ORVANE_TRY(content, open_stored(m_context.files, *file));
    return FileDownload{std::move(*content), file->mime_type,
                        download_name(file->file_name, file->mime_type)};
}

Outcome<FileDownload> AttachmentService::preview(const Actor& actor,
                                                 std::string_view attachment_id) {
    auto file = visible_file(actor, attachment_id);
    if (!file)
        return file.error();
    // A PDF is its own preview. The download repeats the visibility check in a new transaction, so
    // a file removed in between gives 404.
    if (file->mime_type == "application/pdf")
        return download(actor, attachment_id);
    const std::optional<std::string_view> extension = slides_extension(file->mime_type);
    if (!extension)
        return refuse(404, k_no_preview);
    // The record of failed conversions belongs to the service and not to the request, so one
    // user's failed preview also spares the next one the attempt.
    auto pdf = slides_preview(m_context.files, m_failed_previews, *file, *extension);
    if (!pdf)
        return pdf.error();
    return FileDownload{std::move(*pdf), "application/pdf", pdf_name(file->file_name)};
}

} // namespace orvane::server::chat
