#pragma once
// The recent-file list (most recent first) and a whole-file line reader.
#include <string>
#include <vector>

class cmcRecent {
public:
    explicit cmcRecent(int capacity);
    ~cmcRecent();

    void Clear();
    // Puts the path at the front (a file opened or saved); entries equal to
    // it are removed first and the list is trimmed to its capacity.
    void AddFront(const std::string& path);
    // Appends the path (loading the stored list in order); as AddFront otherwise.
    void AddLast(const std::string& path);
    void RemoveAll(const std::string& path);
    int GetCount();
    // Entry i as a full path, or only its file name when its folder is
    // `folder` (trailing "/" aside; "" is no folder, so it gives full paths);
    // "" when there is no entry i. Paths compare case-sensitively: on this
    // system two paths that differ in case are two files.
    std::string GetEntryText(int i, const std::string& folder);
    // Entry i as a full path; "" when there is no entry i.
    std::string GetEntry(int i);
    void Trim();
    int GetCapacity() const { return capacity_; }

private:
    int capacity_;
    std::vector<std::string> paths_;
};

class cmcLoadFile {
public:
    cmcLoadFile();
    ~cmcLoadFile();

    // Reads the whole file; lines end at CR LF, LF or CR. Returns 1, or 0
    // when the file cannot be read (the list is then empty).
    int Load(const std::string& path);
    std::string GetLineAt(int i) const;
    std::string GetLine() const { return GetLineAt(index_); }
    // Moves to the next line that is not empty and returns 1; at the end
    // returns 0 and goes back to line 0.
    int NextLine();
    void Mark() { mark_ = index_; }
    void ReturnToMark() { index_ = mark_; }

    int GetIndex() const { return index_; }
    int GetLineCount() const { return count_; }
    const std::string& GetFileName() const { return fileName_; }

private:
    std::vector<std::string> lines_;
    std::string fileName_;
    int index_ = 0;
    int mark_ = 0;
    int count_ = 0;
};
