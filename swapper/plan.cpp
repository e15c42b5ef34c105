#include "swapper/plan.h"

#include <algorithm>
#include <new>

#include "common/file_io.h"
#include "swapper/clear_screen.h"
#include "swapper/directory_lookup.h"
#include "swapper/display_files.h"
#include "swapper/file_names.h"

namespace orb::swapper {
namespace {

DisplayWrite MakeWrite(Screen screen, std::string display_name, std::optional<std::string> header,
                       const DisplayFiles& files) {
    DisplayWrite write;
    write.replaces = files.Has(display_name);
    write.display_name = std::move(display_name);
    if (header) {
        // Made here, so that a screen the header cannot be put on stops the run before anything
        // changes.
        write.content = WithHeaderLine(ScreenSource::Bytes(screen), *header);
    } else if (screen.from_archive) {
        write.content = std::move(screen.bytes);
    }
    screen.bytes = {};  // what is written is held once, in content
    write.header = std::move(header);
    write.screen = std::move(screen);
    return write;
}

// Takes the bytes of a found screen for its write, leaving the lookup with where it was found.
Screen TakeScreen(ScreenLookup& lookup) {
    // The lookup must hold a screen. Its optional stays filled afterwards, so a report can still
    // tell that the screen was found and where, though the bytes are gone.
    Screen taken = std::move(*lookup.screen);
    Screen& left = *lookup.screen;
    left = Screen{};
    left.from_archive = taken.from_archive;
    left.name = taken.name;
    left.size = taken.size;
    left.origin = taken.origin;
    left.file = taken.file;
    return taken;
}

// Slots count from 1, so slot 3 reads swap_screens[2]. A title that is no plain file name is
// listed without a lookup.
std::vector<RandomOption> RandomOptions(const TargetRecord& before, ScreenSource& screens,
                                        const PlanOptions& options) {
    std::vector<RandomOption> out;
    for (int slot : RandomSlots(before)) {
        RandomOption option;
        option.slot = slot;
        option.title = Trim(before.swap_screens[static_cast<std::size_t>(slot - 1)]);
        if (options.locate_random_options && IsPlainFileName(option.title)) option.lookup = screens.Find(option.title);
        out.push_back(std::move(option));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> ContentOf(const DisplayWrite& write) {
    return write.content ? *write.content : ScreenSource::Bytes(write.screen);
}

// The pointers lead into this plan, so they last only while it stays in place and its writes are
// not replaced.
std::vector<const DisplayWrite*> TargetPlan::Writes() const {
    std::vector<const DisplayWrite*> writes;
    if (companion && companion->write) writes.push_back(&*companion->write);
    if (screen) writes.push_back(&*screen);
    return writes;
}

DirectoryIndex TargetListing(const SwapSettings& settings) {
    DirectoryIndex listing(settings.target_dir);
    listing.Read();
    return listing;
}

TargetPlan PlanTarget(int number, const TargetRecord& record, const Choice& choice, const SwapSettings& settings,
                      ScreenSource& screens, const DirectoryIndex& target_listing, const PlanOptions& options) {
    TargetPlan plan;
    plan.number = number;
    plan.name = Trim(record.target_name);
    plan.choice = choice;
    if (record.on_off != 1 || plan.name.empty()) return plan;
    if (!IsPlainFileName(plan.name)) {
        plan.outcome = TargetPlan::Outcome::kRefusedName;
        return plan;
    }
    if (choice.kind == Choice::Kind::kRotation && record.sequence_type == 0)
        plan.random_options = RandomOptions(record, screens, options);
    plan.title = Trim(choice.title);
    if (!plan.title.empty() && !IsPlainFileName(plan.title)) {
        plan.outcome = TargetPlan::Outcome::kRefusedTitle;
        return plan;
    }

    DisplayFiles files(plan.name, settings, target_listing, plan.notes);
    if (plan.title.empty()) {
        plan.outcome = TargetPlan::Outcome::kBlankTitle;
        return plan;
    }
    plan.lookup = screens.Find(plan.title);
    if (!plan.lookup.screen) {
        plan.outcome = TargetPlan::Outcome::kNotFound;
        return plan;
    }

    const std::string type = ScreenFileType(plan.title);
    const bool with_clear_screen = !Trim(settings.codes.cls).empty();
    std::optional<std::string> header = with_clear_screen ? ClearScreenHeader(plan.title, settings) : std::nullopt;
    plan.screen = MakeWrite(TakeScreen(plan.lookup), files.NameFor(type), std::move(header), files);

    const std::string& graphic = settings.record.graphic_screen;
    if (type != ToUpper(graphic) && settings.record.graphic_support == 1) {
        CompanionPlan companion;
        companion.name = plan.title.substr(0, plan.title.size() - std::min<std::size_t>(3, plan.title.size())) +
                         Trim(graphic);
        companion.refused = !IsPlainFileName(companion.name);
        if (!companion.refused) {
            companion.lookup = screens.Find(companion.name);
            if (companion.lookup.screen) {
                companion.write =
                    MakeWrite(TakeScreen(companion.lookup), files.NameFor(Trim(graphic)), std::nullopt, files);
            }
        }
        plan.companion = std::move(companion);
    }

    for (const std::string& old : files.old_files()) {
        bool replaced = false;
        for (const DisplayWrite* write : plan.Writes()) replaced = replaced || write->display_name == old;
        if (!replaced) plan.removes.push_back(old);
    }
    plan.outcome = TargetPlan::Outcome::kInstall;
    return plan;
}

Plan MakePlan(const std::filesystem::path& dir, Date today, RandomSequence& random, const PlanOptions& options) {
    Plan plan;
    plan.today = today;
    plan.working_dir = dir;
    ExistenceTest exists;
    try {
        try {
            plan.settings = LoadSwapSettings(dir, exists);
            plan.settings_read = true;
            TargetFile file = LoadTargetFile(dir, exists);
            plan.targets_read = true;
            plan.records = plan.records_before = file.targets;
            for (std::size_t t = 0; t < plan.targets.size(); ++t) {
                plan.targets[t].number = static_cast<int>(t + 1);
                plan.targets[t].name = Trim(file.targets[t].target_name);
            }
            if (file.active_count == 0) {
                plan.nothing_to_do = true;
            } else {
                std::optional<std::vector<HolidayRecord>> holidays;
                if (file.flagged_count > 0) {
                    const std::filesystem::path database = InDirectory(dir, kHolidaysFile);
                    if (!exists(database)) throw Failure(failure::kHolidaysMissing);
                    holidays = LoadHolidays(database);
                }
                DayChoice day = ChooseForDay(plan.records, holidays ? &*holidays : nullptr, today, random);
                holidays.reset();
                plan.holidays_read = file.flagged_count > 0;
                for (DatedHoliday& h : day.today) plan.today_holidays.push_back({std::move(h), 0});

                bool any_named = false;
                for (const TargetRecord& t : file.targets)
                    any_named = any_named || (t.on_off == 1 && IsPlainFileName(Trim(t.target_name)));
                if (any_named) {
                    RequireDirectory(plan.settings.target_dir, plan.settings.target);
                    plan.target_listing = std::make_shared<const DirectoryIndex>(TargetListing(plan.settings));
                }
                // Without a named target the Target directory is never looked in.
                const DirectoryIndex unread(plan.settings.target_dir);
                const DirectoryIndex& listing = plan.target_listing ? *plan.target_listing : unread;
                ScreenSource screens(plan.settings);
                for (std::size_t t = 0; t < plan.targets.size(); ++t) {
                    const Choice& choice = day.choices[t];
                    plan.targets[t] = PlanTarget(static_cast<int>(t + 1), plan.records_before[t], choice,
                                                 plan.settings, screens, listing, options);
                    if (choice.kind == Choice::Kind::kHoliday)
                        plan.today_holidays[choice.holiday].target = static_cast<int>(t + 1);
                }
            }
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        plan.failure = f;
    }
    plan.empty_files = exists.empty_files();
    return plan;
}

TargetPlans::TargetPlans(const SwapSettings& settings, std::shared_ptr<const DirectoryIndex> listing)
    : settings_(settings), listing_(std::move(listing)), screens_(settings) {}

TargetPlan TargetPlans::Plan(int number, const TargetRecord& record, const Choice& choice, const PlanOptions& options) {
    // What a target's plan depends on besides the record, which stays but for Last Copied.
    auto key = std::make_tuple(number, static_cast<int>(choice.kind), choice.title, choice.slot, choice.last_copied);
    auto it = made_.find(key);
    if (it == made_.end())
        it = made_.emplace(key, PlanTarget(number, record, choice, settings_, screens_, *listing_, options)).first;
    TargetPlan plan = it->second;
    plan.choice = choice;
    return plan;
}

Plan MakePlan(const PlanInputs& inputs, const std::vector<DatedHoliday>* dated, TargetPlans& plans, Date today,
              RandomSequence& random, const PlanOptions& options) {
    Plan plan;
    plan.today = today;
    plan.settings = inputs.settings;
    plan.settings_read = plan.targets_read = true;
    plan.target_listing = plans.listing();
    plan.records = plan.records_before = inputs.file.targets;
    for (std::size_t t = 0; t < plan.targets.size(); ++t) {
        plan.targets[t].number = static_cast<int>(t + 1);
        plan.targets[t].name = Trim(inputs.file.targets[t].target_name);
    }
    if (inputs.file.active_count == 0) {
        plan.nothing_to_do = true;
        return plan;
    }
    try {
        try {
            const bool flagged = inputs.file.flagged_count > 0;
            if (flagged && (!inputs.holidays || dated == nullptr)) throw Failure(failure::kHolidaysMissing);
            TodayList titles;
            if (flagged) {
                for (DatedHoliday& h : HolidaysOn(*dated, today.month, today.day)) {
                    titles.push_back(h.screen_title);
                    plan.today_holidays.push_back({std::move(h), 0});
                }
            }
            const Choices choices = ChooseTargets(plan.records, titles, random);
            plan.holidays_read = flagged;
            bool any_named = false;
            for (const TargetRecord& t : inputs.file.targets)
                any_named = any_named || (t.on_off == 1 && IsPlainFileName(Trim(t.target_name)));
            if (any_named) RequireDirectory(plan.settings.target_dir, plan.settings.target);
            for (std::size_t t = 0; t < plan.targets.size(); ++t) {
                plan.targets[t] = plans.Plan(static_cast<int>(t + 1), plan.records_before[t], choices[t], options);
                if (choices[t].kind == Choice::Kind::kHoliday)
                    plan.today_holidays[choices[t].holiday].target = static_cast<int>(t + 1);
            }
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        plan.failure = f;
    }
    return plan;
}

}  // namespace orb::swapper
