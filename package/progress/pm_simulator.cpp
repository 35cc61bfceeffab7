/*
 * Parses a text script into print jobs and plays them back through a handle-based interface. Open
 * matches a spooler id and returns a handle and a job number, which later calls pass back.
 * Progress moves only when the sheet count, kind 102, is read; wait bits are raised when kind 203
 * is read and cleared through SetJobInfo, and progress stands still while any are set. One lock
 * guards job states and handles, and Find and RaiseWaits rely on their caller holding it.
 */
#include "pm_simulator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// This bit belongs to a job's wait word; the two below belong to its status word, so the values
// must not be mixed.
constexpr uint32_t kWaitBkSave = 0x20;
constexpr uint32_t kPaused = 0x10;
constexpr uint32_t kDeleting = 0x08;

// Takes what is left of the line without its leading blanks; blanks inside and at the end are
// kept.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : rest.substr(start);
}

bool ReadNumber(std::istringstream& in, uint32_t* value) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    // Base 0 accepts decimal, 0x-hex and octal, so "020" reads as 16. The whole word must be used
    // up, which refuses "12a".
    unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (!end || *end != 0) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", v);
    return text;
}

// ASCII into a UTF-16 field of 130 bytes (64 characters with the terminator).
bool PutName(const std::string& text, void* buffer, uint32_t* size) {
    if (*size < 130) return false;
    auto* out = static_cast<uint16_t*>(buffer);
    std::memset(out, 0, 130);
    // The field holds 65 units. Stopping after 64 leaves the last one at the zero set above, so a
    // longer name is cut but still terminated.
    for (size_t i = 0; i < text.size() && i < 64; ++i) out[i] = static_cast<uint8_t>(text[i]);
    *size = 130;
    return true;
}

// The size is the buffer's capacity on entry and the bytes written on return; when the buffer is
// too small, neither it nor the size changes.
bool PutBytes(const void* data, uint32_t bytes, void* buffer, uint32_t* size) {
    if (*size < bytes) return false;
    std::memcpy(buffer, data, bytes);
    *size = bytes;
    return true;
}

}  // namespace

std::vector<PmScriptJob> ParsePmScript(const std::string& text, std::string* error) {
    std::vector<PmScriptJob> jobs;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returns an empty list, so one bad line also discards the jobs read before it.
    auto fail = [&](const char* why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::vector<PmScriptJob>();
    };
    while (std::getline(lines, line)) {
        ++number;
        // Lines are split at the line feed only, so a file with CRLF endings leaves a carriage
        // return here that would end up in names.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t hash = line.find('#');
        // The cut is made anywhere in the line, so a document or paper name cannot contain '#'.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "job") {
            PmScriptJob job;
            if (!ReadNumber(in, &job.dwWinJobId)) return fail("job needs an id");
            // The job is stored at once, and the directives that follow change it in place as the
            // last entry.
            jobs.push_back(job);
            continue;
        }
        if (jobs.empty()) return fail("no job yet");
        PmScriptJob& job = jobs.back();
        uint32_t a = 0;
        uint32_t b = 0;
        if (word == "document") {
            job.strDocument = Rest(in);
        } else if (word == "papersource" || word == "mediatype" || word == "papersize") {
            // This order is relied on by GetJobInfo, which reads the names as kinds 24, 25 and 26
            // and the numbers together as kind 21.
            int i = word == "papersource" ? 0 : word == "mediatype" ? 1 : 2;
            if (!ReadNumber(in, &a)) return fail("paper needs a number");
            job.wPaper[i] = static_cast<uint16_t>(a);
            job.strPaperName[i] = Rest(in);
        } else if (word == "steps") {
            // Zero is refused because an endless job stops at steps minus one, which would wrap
            // around in unsigned arithmetic.
            if (!ReadNumber(in, &job.dwSteps) || job.dwSteps == 0) return fail("bad steps");
        } else if (word == "endless") {
            job.bEndless = true;
        } else if (word == "seconds") {
            if (!ReadNumber(in, &job.dwSecondsPerStep)) return fail("bad seconds");
        } else if (word == "status") {
            if (!ReadNumber(in, &job.dwStatus)) return fail("bad status");
        } else if (word == "wait") {
            if (!ReadNumber(in, &a) || !ReadNumber(in, &b)) return fail("wait needs two numbers");
            job.waits.emplace_back(a, b);
        } else if (word == "inkset") {
            // Reading ends at the first word that is not a number. The cap of 32 matches the fixed
            // array GetJobInfo copies the codes into.
            while (ReadNumber(in, &a) && job.inkSet.size() < 32) {
                job.inkSet.push_back(static_cast<uint16_t>(a));
            }
        } else if (word == "fail") {
            if (!ReadNumber(in, &a)) return fail("fail needs a kind");
            job.failKinds.push_back(a);
        } else {
            return fail("unknown directive");
        }
    }
    // The loader tells success by the empty error, not by the list: a script with only comments
    // gives no jobs and no error.
    if (error) error->clear();
    return jobs;
}

PmSimulator::PmSimulator(std::vector<PmScriptJob> jobs, std::function<void(const std::string&)> log)
    : m_log(std::move(log)) {
    for (auto& script : jobs) {
        JobState state;
        state.dwStatus = script.dwStatus;
        // The count must be taken before the script is moved on the next line, since the move
        // takes the waits away.
        state.fired.assign(script.waits.size(), false);
        state.script = std::move(script);
        m_jobs.push_back(std::move(state));
    }
}

bool PmSimulator::JobState::Finished() const {
    // Deletion ends any job, and it is the only end for an endless one.
    return bDeleted || (!script.bEndless && dwProgress >= script.dwSteps);
}

void PmSimulator::Log(const std::string& line) {
    if (m_log) m_log(line);
}

// The handle only has to be open; it is not tied to the job it was opened for. The pointer stays
// valid because m_jobs does not change after construction.
PmSimulator::JobState* PmSimulator::Find(uint32_t handle, uint32_t job) {
    if (std::find(m_openHandles.begin(), m_openHandles.end(), handle) == m_openHandles.end()) {
        return nullptr;
    }
    // Job numbers are the index plus 1, so 0 must be turned away before the subtraction.
    if (job == 0 || job > m_jobs.size()) return nullptr;
    return &m_jobs[job - 1];
}

void PmSimulator::RaiseWaits(JobState& job) {
    for (size_t i = 0; i < job.script.waits.size(); ++i) {
        // Each wait is raised once. Without the fired flag, an acknowledged bit would come back at
        // the next read, because the progress is still at or past the mark.
        if (!job.fired[i] && job.dwProgress >= job.script.waits[i].first) {
            job.fired[i] = true;
            job.dwWaitWord |= job.script.waits[i].second;
            Log("raise " + Hex(job.script.waits[i].second));
        }
    }
}

uint32_t PmSimulator::Open(const std::string& printer, const std::string& port, uint32_t level,
                           uint32_t* pdwJobId) {
    std::lock_guard<std::mutex> lock(m_lock);
    uint32_t wanted = *pdwJobId;
    Log("open printer=" + printer + " port=" + port + " level=" + std::to_string(level) +
        " job=" + std::to_string(wanted));
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        // Finished jobs are skipped, so when two script jobs share a spooler id, the second can be
        // opened once the first is done.
        if (m_jobs[i].script.dwWinJobId == wanted && !m_jobs[i].Finished()) {
            *pdwJobId = static_cast<uint32_t>(i + 1);
            // The number stored is the one returned: 0x100 for the first open, 0x101 for the next,
            // whether or not the first was closed.
            m_openHandles.push_back(m_dwNextHandle);
            return m_dwNextHandle++;
        }
    }
    return 0;
}

bool PmSimulator::Close(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    Log("close");
    auto it = std::find(m_openHandles.begin(), m_openHandles.end(), handle);
    if (it == m_openHandles.end()) return false;
    m_openHandles.erase(it);
    return true;
}

bool PmSimulator::Test(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_openHandles.begin(), m_openHandles.end(), handle) == m_openHandles.end()) {
        return false;
    }
    // The answer covers the whole script: it stays true while some job is unfinished, whichever
    // one the handle was opened for.
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [](const JobState& j) { return !j.Finished(); });
}

uint32_t PmSimulator::GetCurrentJob(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_openHandles.begin(), m_openHandles.end(), handle) == m_openHandles.end()) {
        return 0;
    }
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        // Jobs count as printed in script order, so the first unfinished one is the current one.
        if (!m_jobs[i].Finished()) return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

bool PmSimulator::TestJob(uint32_t handle, uint32_t job) {
    std::lock_guard<std::mutex> lock(m_lock);
    JobState* state = Find(handle, job);
    return state && !state->Finished();
}

bool PmSimulator::SetJobInfo(uint32_t handle, uint32_t job, uint32_t kind, const void* data,
                             long size) {
    std::lock_guard<std::mutex> lock(m_lock);
    JobState* state = Find(handle, job);
    uint32_t value = 0;
    bool dummy = size == 15 && data && std::memcmp(data, "KVMA_DUMMY_DATA", 15) == 0;
    // Dummy data and remote data shorter than four bytes leave the value at 0, so marker text is
    // not taken for a command.
    if (data && !dummy && (size < 0 || size >= 4)) std::memcpy(&value, data, 4);
    std::string line = "set kind=" + std::to_string(kind) + " value=" + Hex(value);
    if (size >= 0) line += " size=" + std::to_string(size) + (dummy ? " dummy" : "");
    // Logged before the checks, so commands with a bad handle or job show up too.
    Log(line);
    if (!state || !data) return false;
    switch (kind) {
        case 201:
            // Value 1 pauses, 2 resumes and 3 deletes the job; 10 to 15 clear one wait bit. Other
            // values are accepted without effect.
            if (value == 1) state->dwStatus |= kPaused;
            if (value == 2) state->dwStatus &= ~kPaused;
            if (value == 3) {
                state->dwStatus |= kDeleting;
                state->bDeleted = true;
            }
            if (value >= 10 && value <= 15) state->dwWaitWord &= ~kWaitBkSave;
            return true;
        case 202:
            return true;
        case 203:
            // The value is a mask of the bits to acknowledge: with 0x30 waiting, 0x20 leaves 0x10,
            // and progress still stands.
            state->dwWaitWord &= ~value;
            return true;
        default:
            return false;
    }
}

bool PmSimulator::GetJobInfo(uint32_t handle, uint32_t job, uint32_t kind, void* buffer,
                             uint32_t* size) {
    std::lock_guard<std::mutex> lock(m_lock);
    JobState* state = Find(handle, job);
    if (!state || !buffer || !size) return false;
    const PmScriptJob& s = state->script;
    // Tested before the switch, so a scripted failure of kind 102 does not advance the progress
    // either.
    if (std::find(s.failKinds.begin(), s.failKinds.end(), kind) != s.failKinds.end()) return false;
    switch (kind) {
        case 3:
            return PutBytes(&s.dwWinJobId, 4, buffer, size);
        case 4: {
            uint8_t host[34] = {32, 0x4D};
            for (int i = 0; i < 32; ++i) host[2 + i] = static_cast<uint8_t>(i);
            return PutBytes(host, sizeof(host), buffer, size);
        }
        case 21: {
            uint16_t paper[3] = {s.wPaper[0], s.wPaper[1], s.wPaper[2]};
            return PutBytes(paper, sizeof(paper), buffer, size);
        }
        case 22: {
            if (s.inkSet.empty()) return false;
            // The reply has a fixed length of 64 bytes, with zeros after the last scripted code.
            uint16_t data[32] = {};
            std::copy(s.inkSet.begin(), s.inkSet.end(), data);
            return PutBytes(data, sizeof(data), buffer, size);
        }
        case 23:
            return PutName(s.strDocument, buffer, size);
        case 24:
        case 25:
        case 26:
            return PutName(s.strPaperName[kind - 24], buffer, size);
        case 101:
            return PutBytes(&state->dwStatus, 4, buffer, size);
        case 102: {
            // A status round starts with the sheets: printing moves on only while nothing
            // waits and the job is not paused.
            if (state->dwWaitWord == 0 && !(state->dwStatus & kPaused) && !state->Finished()) {
                // An endless job stops one short: with 3 steps it reports 1, then 2, and stays at
                // 2 of 3.
                uint32_t limit = s.bEndless ? s.dwSteps - 1 : s.dwSteps;
                // The step is taken before the reply is built, so a job of 3 steps reports 1 of 3
                // on the first read and is finished by the third.
                if (state->dwProgress < limit) ++state->dwProgress;
            }
            uint32_t sheets[2] = {state->dwProgress, s.dwSteps};
            return PutBytes(sheets, sizeof(sheets), buffer, size);
        }
        case 103: {
            // The same pair as kind 102, but reading it does not move the job.
            uint32_t progress[2] = {state->dwProgress, s.dwSteps};
            return PutBytes(progress, sizeof(progress), buffer, size);
        }
        case 104: {
            // With 3 steps of 5 seconds and progress 1, this gives 10. The minimum keeps the
            // unsigned subtraction from wrapping.
            uint32_t left =
                (s.dwSteps - std::min(state->dwProgress, s.dwSteps)) * s.dwSecondsPerStep;
            return PutBytes(&left, 4, buffer, size);
        }
        case 203:
            // Waits are raised here and not when progress moves, so a reached wait holds the job
            // only once this kind has been read.
            RaiseWaits(*state);
            return PutBytes(&state->dwWaitWord, 4, buffer, size);
        default:
            return false;
    }
}

void PmSimulator::StartProgress(uint32_t, uint32_t job) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Start and end are only logged; neither the handle nor the job is checked, and no state
    // changes.
    Log("start job=" + std::to_string(job));
}

void PmSimulator::EndProgress(uint32_t, uint32_t job) {
    std::lock_guard<std::mutex> lock(m_lock);
    Log("end job=" + std::to_string(job));
}
