/*
 * Writes two group conversations and a direct one with back-dated messages, all in a single store
 * transaction. The people who have chat are collected first, and each conversation takes its own
 * ordered list of them. That order decides who is admin and which person an author index in the
 * message tables means. Message times are offsets from one clock reading, so the gaps between
 * messages stay exact.
 */
#include "seed/seed_chat.h"

#include <array>

#include "chat/chat_context.h"
#include "core/random.h"

namespace orvane::server::chat {
namespace {

struct DemoLine {
    std::size_t author; // index into the conversation's people
    std::string_view body;
    // Larger is older. Tables run from oldest to newest, so messages are inserted in the order
    // they were said.
    int minutes_ago;
};

constexpr Millis k_minute = 60'000;

void add_history(ChatTransaction& tx, const std::string& channel_id,
                 const std::vector<Person>& people, std::span<const DemoLine> lines, Millis now) {
    for (const DemoLine& line : lines) {
        // Skips lines whose author is absent: with three chatters, the General lines of authors 3
        // and 4 drop out and three remain.
        if (line.author >= people.size())
            continue;
        tx.insert_message(random_id("msg_"), channel_id, people[line.author].id,
                          std::string(line.body), now - line.minutes_ago * k_minute);
    }
}

// A direct conversation needs at least two entries in `people`, and the pair is recorded so that
// direct_channel can find it. In a group, the first entry becomes the only admin.
std::string add_channel(ChatTransaction& tx, const std::string& company_id, ChannelType type,
                        std::optional<std::string> name, const std::vector<Person>& people,
                        Millis created_at) {
    ChannelRow channel{random_id("ch_"), company_id,   type,      std::move(name),
                       std::nullopt,     std::nullopt, created_at};
    tx.insert_channel(channel, created_at);
    if (type == ChannelType::Direct)
        tx.set_direct_pair(channel.id, people[0].id, people[1].id);
    for (std::size_t i = 0; i < people.size(); ++i)
        tx.add_member(channel.id, people[i].id,
                      type == ChannelType::Group && i == 0 ? Admin::Yes : Admin::No);
    return channel.id;
}

// Authors index `chatters`. The reply at 2 * 24 * 60 - 5 = 2875 minutes ago comes five minutes
// after the welcome at 2880.
constexpr std::array k_general_lines{
    DemoLine{0, "Welcome to Orvane Chat, everyone! This is our company-wide group.", 2 * 24 * 60},
    DemoLine{1, "Thanks Avery. Reminder: the quarterly review is on Friday at 10:00.",
             2 * 24 * 60 - 5},
    DemoLine{2, "Noted. I'll share the design notes before then.", 26 * 60},
    DemoLine{
        3, "The new build is up on https://example.com/builds/latest for anyone who wants a look.",
        90},
    DemoLine{4, "Looks great on my side. Nice work, Leo!", 45},
};

constexpr std::array k_product_lines{
    DemoLine{0, "Kicking off the product sync here.", 3 * 60},
    DemoLine{1, "Can we move the sprint review to Thursday?", 2 * 60},
    DemoLine{0, "Thursday works for me.", 2 * 60 - 3},
    DemoLine{2, "Same here, I'll update the board.", 20},
};

// Author 0 is chatters[2] and 1 is chatters[1]. The text greets someone by name, so it fits only
// while the people keep their order.
constexpr std::array k_direct_lines{
    DemoLine{1, "Hi Priya, do you have a minute to go over the onboarding checklist?", 50},
    DemoLine{0, "Sure, give me five minutes.", 48},
    DemoLine{1, "Great, thanks!", 47},
};

} // namespace

Outcome<void> seed_demo_chat(ChatStore& store, const Clock& clock, const DemoPeople& demo) {
    Millis now = now_millis(clock);
    return store.write("seed demo chat", [&](ChatTransaction& tx) -> Outcome<void> {
        std::vector<Person> chatters;
        for (const UserRow& user : demo.people) {
            auto person = tx.person(user.id);
            // Leaving people out shifts the indexes: if the second demo person has no chat,
            // chatters[1] is the third.
            if (person && person->has_chat)
                chatters.push_back(*person);
        }
        // The conversations below use chatters[0] to chatters[2]; with fewer, nothing is written
        // and the call still succeeds.
        if (chatters.size() < 3)
            return {};
        // Archived conversations count too, so archiving the demo ones does not bring them back at
        // the next run.
        for (const Person& person : chatters)
            if (!tx.channels_for(person.id, Archived::No).empty() ||
                !tx.channels_for(person.id, Archived::Yes).empty())
                return {};

        const std::string& company = demo.company.id;
        // Each conversation is created before its oldest line: three days against two here, 60
        // minutes against 50 in the direct one.
        std::string general = add_channel(tx, company, ChannelType::Group, "General", chatters,
                                          now - 3 * 24 * 60 * k_minute);
        add_history(tx, general, chatters, k_general_lines, now);

        std::vector<Person> product{chatters[1], chatters[0], chatters[2]};
        std::string team = add_channel(tx, company, ChannelType::Group, "Product Team", product,
                                       now - 24 * 60 * k_minute);
        add_history(tx, team, product, k_product_lines, now);

        std::vector<Person> pair{chatters[2], chatters[1]};
        std::string direct =
            add_channel(tx, company, ChannelType::Direct, std::nullopt, pair, now - 60 * k_minute);
        add_history(tx, direct, pair, k_direct_lines, now);
        return {};
    });
}

} // namespace orvane::server::chat
