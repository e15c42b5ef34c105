#include "swapper/run/plan.h"

#include <algorithm>
#include <new>

#include "common/file_io.h"
#include "swapper/run/clear_screen.h"
#include "swapper/archive/directory_lookup.h"
#include "swapper/run/display_files.h"
#include "swapper/run/file_names.h"

namespace orb::swapper {
namespace {

DisplayWrite MakeWrite(Screen screen, std::string display_name, std::optional<std::string> header,
                       const DisplayFiles& files, const PlanOptions& options) {
    DisplayWrite write;
    write.replaces = files.Has(display_name);
    write.model = write.replaces ? display_name : files.Model();
    write.display_name = std::move(display_name);
    if (header && !(screen.from_archive && !options.written_bytes)) {
        // Made here, so that a screen the header cannot be put on stops the run before anything
        // changes.
        write.content = std::make_shared<const std::vector<std::uint8_t>>(
            WithHeaderLine(ScreenSource::Bytes(screen), *header));
        screen.bytes = {};  // what is written is held once, in content
    } else if (screen.from_archive && !header) {
        write.content = std::move(screen.bytes);
    }
    write.header = std::move(header);
    write.screen = std::move(screen);
    return write;
}

// Takes the bytes of a found screen for its write, leaving the lookup with where it was found.
Screen TakeScreen(ScreenLookup& lookup) {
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

// Runs `work`, recording the first failure it meets in `plan` instead of throwing it.
template <typename Planned, typename Work>
void RecordingFailure(Planned& plan, Work&& work) {
    try {
        try {
            work();
        } catch (const std::filesystem::filesystem_error& e) {
            throw FailureFromErrno(e.code().value(), e.path1().string());
        } catch (const std::bad_alloc&) {
            throw Failure(failure::kOutOfMemory);
        }
    } catch (const Failure& f) {
        plan.failure = f;
    }
}

// The targets read, as the plan starts from them and SWAP.DAT is written back.
void TakeRecords(Plan& plan, const TargetFile& file) {
    plan.records = plan.records_before = file.targets;
    for (std::size_t t = 0; t < plan.targets.size(); ++t) {
        plan.targets[t].number = static_cast<int>(t + 1);
        plan.targets[t].name = Trim(file.targets[t].target_name);
    }
}

// Whether an active target has a plain name: only then is the Target directory looked in.
bool AnyTargetNamed(const TargetFile& file) {
    for (const TargetRecord& t : file.targets)
        if (t.on_off == 1 && IsPlainFileName(Trim(t.target_name))) return true;
    return false;
}

// The night planned from the targets taken (`plan.records`, `before` as they were read) and the
// year's dated holidays (null when none were read): the choices made, `open_target_dir` called
// (which, when a target is named, throws when the Target directory is not there) and every target
// planned by `plan_target`. The nightly run and the reports of many nights plan through here.
template <typename Planned, typename OpenTargetDir, typename PlanOne>
void PlanNightFrom(Planned& plan, const TargetFile& file, const Targets& before, const std::vector<DatedHoliday>* dated,
                   RandomSequence& random, OpenTargetDir&& open_target_dir, PlanOne&& plan_target) {
    if (file.active_count == 0) {
        plan.nothing_to_do = true;
        return;
    }
    const bool flagged = file.flagged_count > 0;
    if (flagged && dated == nullptr) throw Failure(failure::kHolidaysMissing);
    TodayList titles;
    if (flagged) {
        for (DatedHoliday& h : HolidaysOn(*dated, plan.today.month, plan.today.day)) {
            titles.push_back(h.screen_title);
            plan.today_holidays.push_back({std::move(h), 0});
        }
    }
    const Choices choices = ChooseTargets(plan.records, titles, random);
    plan.holidays_read = flagged;
    open_target_dir();
    for (std::size_t t = 0; t < plan.targets.size(); ++t) {
        plan.targets[t] = plan_target(static_cast<int>(t + 1), before[t], choices[t]);
        if (choices[t].kind == Choice::Kind::kHoliday)
            plan.today_holidays[choices[t].holiday].target = static_cast<int>(t + 1);
    }
}

}  // namespace

std::vector<std::uint8_t> ContentOf(const DisplayWrite& write) {
    if (write.content) return *write.content;
    if (write.header && write.screen.from_archive) return WithHeaderLine(ScreenSource::Bytes(write.screen), *write.header);
    return ScreenSource::Bytes(write.screen);
}

std::vector<const DisplayWrite*> TargetPlan::Writes() const {
    std::vector<const DisplayWrite*> writes;
    if (companion && companion->write) writes.push_back(&*companion->write);
    if (screen) writes.push_back(&*screen);
    return writes;
}

bool IsOfAScreenType(const std::string& title, const SwapSettings& settings) {
    const Settings& s = settings.record;
    const std::string type = ScreenFileType(title);
    for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen})
        if (!Trim(stored).empty() && type == ToUpper(Trim(stored))) return true;
    return false;
}

std::optional<std::string> CompanionName(const std::string& title, const SwapSettings& settings) {
    const std::string& graphic = settings.record.graphic_screen;
    if (ScreenFileType(title) == ToUpper(graphic) || settings.record.graphic_support != 1) return std::nullopt;
    return title.substr(0, title.size() - std::min<std::size_t>(3, title.size())) + Trim(graphic);
}

DirectoryIndex TargetListing(const SwapSettings& settings) {
    DirectoryIndex listing(settings.target_dir);
    listing.Read();
    return listing;
}

namespace {

// PlanTarget, with the target's display files from `files_of(notes)`, which puts the lines about
// file types that make no plain file name in `notes`.
template <typename FilesOf>
TargetPlan PlanTargetWith(int number, const TargetRecord& record, const Choice& choice, const SwapSettings& settings,
                          ScreenSource& screens, FilesOf&& files_of, const PlanOptions& options) {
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

    const DisplayFiles& files = files_of(plan.notes);
    if (plan.title.empty()) {
        plan.outcome = TargetPlan::Outcome::kBlankTitle;
        return plan;
    }
    // Put in under a type the board never reads, it would stand in for the screens it does read.
    if (!IsOfAScreenType(plan.title, settings)) {
        plan.outcome = TargetPlan::Outcome::kOtherType;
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
    plan.screen = MakeWrite(TakeScreen(plan.lookup), files.NameFor(type), std::move(header), files, options);

    const std::string& graphic = settings.record.graphic_screen;
    if (std::optional<std::string> name = CompanionName(plan.title, settings)) {
        CompanionPlan companion;
        companion.name = std::move(*name);
        companion.refused = !IsPlainFileName(companion.name);
        if (!companion.refused) {
            companion.lookup = screens.Find(companion.name);
            if (companion.lookup.screen) {
                companion.write =
                    MakeWrite(TakeScreen(companion.lookup), files.NameFor(Trim(graphic)), std::nullopt, files, options);
            }
        }
        plan.companion = std::move(companion);
    }

    const std::vector<const DisplayWrite*> writes = plan.Writes();
    for (const std::string& old : files.old_files()) {
        bool replaced = false;
        for (const DisplayWrite* write : writes) replaced = replaced || write->display_name == old;
        if (!replaced) plan.removes.push_back(old);
    }
    plan.outcome = TargetPlan::Outcome::kInstall;
    return plan;
}

}  // namespace

TargetPlan PlanTarget(int number, const TargetRecord& record, const Choice& choice, const SwapSettings& settings,
                      ScreenSource& screens, const DirectoryIndex& target_listing, const PlanOptions& options) {
    std::optional<DisplayFiles> files;
    return PlanTargetWith(
        number, record, choice, settings, screens,
        [&](std::vector<std::string>& notes) -> const DisplayFiles& {
            return files.emplace(Trim(record.target_name), settings, target_listing, notes);
        },
        options);
}

Plan MakePlan(const std::filesystem::path& dir, Date today, RandomSequence& random, const PlanOptions& options) {
    Plan plan;
    plan.today = today;
    plan.working_dir = dir;
    ExistenceTest exists;
    RecordingFailure(plan, [&] {
        plan.settings = LoadSwapSettings(dir, exists);
        plan.settings_read = true;
        const TargetFile file = LoadTargetFile(dir, exists);
        plan.targets_read = true;
        TakeRecords(plan, file);
        std::optional<DatedLists> dated;
        if (file.active_count > 0 && file.flagged_count > 0) {
            const std::filesystem::path database = InDirectory(dir, kHolidaysFile);
            if (!exists(database)) throw Failure(failure::kHolidaysMissing);
            dated = DateHolidays(today.year, LoadHolidays(database));
        }
        // Without a named target the Target directory is never looked in.
        const DirectoryIndex unread(plan.settings.target_dir);
        ScreenSource screens(plan.settings);
        PlanNightFrom(
            plan, file, plan.records_before, dated ? &dated->dated : nullptr, random,
            [&] {
                if (!AnyTargetNamed(file)) return;
                RequireDirectory(plan.settings.target_dir, plan.settings.target);
                plan.target_listing = std::make_shared<const DirectoryIndex>(TargetListing(plan.settings));
            },
            [&](int number, const TargetRecord& record, const Choice& choice) {
                return PlanTarget(number, record, choice, plan.settings, screens,
                                  plan.target_listing ? *plan.target_listing : unread, options);
            });
    });
    plan.empty_files = exists.empty_files();
    return plan;
}

// A target's display files, found once for all the days planned.
struct TargetPlans::Files {
    std::vector<std::string> refused;
    DisplayFiles files;
};

TargetPlans::TargetPlans(const SwapSettings& settings, std::shared_ptr<const DirectoryIndex> listing)
    : settings_(settings), listing_(std::move(listing)), screens_(settings) {}

TargetPlans::~TargetPlans() = default;

void TargetPlans::RequireTargetDirectory(const TargetFile& file) {
    if (target_dir_found_ || !AnyTargetNamed(file)) return;
    RequireDirectory(settings_.target_dir, settings_.target);
    target_dir_found_ = true;
}

void TargetPlans::Forget() {
    made_.clear();
    kept_.clear();
}

namespace {

std::uint64_t HashOfChoice(int number, const Choice& choice) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&](std::uint64_t part) { hash = (hash ^ part) * 0x100000001B3ull; };
    for (int part : {number, static_cast<int>(choice.kind), choice.slot, choice.last_copied})
        mix(static_cast<std::uint32_t>(part));
    for (unsigned char c : choice.title) mix(c);
    return hash ^ (hash >> 31);
}

bool MadeFor(const TargetPlan& plan, int number, const Choice& choice) {
    const Choice& made = plan.choice;
    return plan.number == number && made.kind == choice.kind && made.slot == choice.slot &&
           made.last_copied == choice.last_copied && made.title == choice.title;
}

}  // namespace

const TargetPlan& TargetPlans::Plan(int number, const TargetRecord& record, const Choice& choice,
                                    const PlanOptions& options) {
    const std::uint64_t hash = HashOfChoice(number, choice);
    if (!made_.empty())
        for (std::size_t at = hash & (made_.size() - 1); made_[at].second; at = (at + 1) & (made_.size() - 1))
            if (made_[at].first == hash && MadeFor(*made_[at].second, number, choice)) return *made_[at].second;

    const TargetPlan& plan = kept_.emplace_back(PlanTargetWith(
        number, record, choice, settings_, screens_,
        [&](std::vector<std::string>& notes) -> const DisplayFiles& {
            std::unique_ptr<Files>& made = files_[static_cast<std::size_t>(number - 1)];
            if (!made) {
                std::vector<std::string> refused;
                DisplayFiles files(Trim(record.target_name), settings_, *listing_, refused);
                made = std::make_unique<Files>(Files{std::move(refused), std::move(files)});
            }
            notes.insert(notes.end(), made->refused.begin(), made->refused.end());
            return made->files;
        },
        options));
    // At most half full, so that a run of used slots stays short.
    if (kept_.size() * 2 > made_.size()) {
        std::vector<std::pair<std::uint64_t, const TargetPlan*>> larger(std::max<std::size_t>(64, made_.size() * 2));
        for (const auto& [h, p] : made_)
            if (p) {
                std::size_t at = h & (larger.size() - 1);
                while (larger[at].second) at = (at + 1) & (larger.size() - 1);
                larger[at] = {h, p};
            }
        made_ = std::move(larger);
    }
    std::size_t at = hash & (made_.size() - 1);
    while (made_[at].second) at = (at + 1) & (made_.size() - 1);
    made_[at] = {hash, &plan};
    return plan;
}

void PlanNight(NightPlan& night, const PlanInputs& inputs, const std::vector<DatedHoliday>* dated,
               TargetPlans& plans, Date today, RandomSequence& random, const PlanOptions& options) {
    night.today = today;
    night.failure.reset();
    night.holidays_read = night.nothing_to_do = false;
    night.today_holidays.clear();
    night.targets.fill(nullptr);
    if (night.records_of == &inputs.file) {
        for (std::size_t t = 0; t < night.records.size(); ++t)
            night.records[t].last_copied = inputs.file.targets[t].last_copied;
    } else {
        night.records = inputs.file.targets;
        night.records_of = &inputs.file;
    }
    RecordingFailure(night, [&] {
        PlanNightFrom(
            night, inputs.file, inputs.file.targets, inputs.holidays ? dated : nullptr, random,
            [&] { plans.RequireTargetDirectory(inputs.file); },
            [&](int number, const TargetRecord& record, const Choice& choice) {
                night.choices[static_cast<std::size_t>(number - 1)] = choice;
                return &plans.Plan(number, record, choice, options);
            });
    });
}

}  // namespace orb::swapper
