/*
 * Builds xz, bzip2 and zip data in memory through libarchive. Each public function ends up with a
 * writer whose output callback appends to a local string, adds its entries, closes the writer and
 * returns the string, so calls share no state.
 */
#include "GuidePacking.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace {

using WriterPtr = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Output callback: the return value is the number of bytes taken, so returning the full length
// tells libarchive that nothing is left to resend.
la_ssize_t appendTo(archive*, void* client, const void* buffer, size_t length) {
    static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
    return la_ssize_t(length);
}

void addEntry(archive* a, std::string_view name, std::string_view data) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                         &archive_entry_free);
    archive_entry_set_pathname(entry.get(), std::string(name).c_str());
    archive_entry_set_size(entry.get(), la_int64_t(data.size()));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_write_header(a, entry.get());
    archive_write_data(a, data.data(), data.size());
}

std::string packed(int (*addFilter)(archive*), std::string_view data) {
    std::string out;
    WriterPtr a(archive_write_new(), &archive_write_free);
    addFilter(a.get());
    // The raw format holds a single entry and stores no name, so "guide.xml" does not appear in
    // the output.
    archive_write_set_format_raw(a.get());
    // Otherwise libarchive pads the last block to its full block size, leaving stray bytes after
    // the compressed data.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    archive_write_open(a.get(), &out, nullptr, appendTo, nullptr);
    addEntry(a.get(), "guide.xml", data);
    // Closing flushes what the filter still holds into `out`, so it must precede the return.
    archive_write_close(a.get());
    return out;
}

} // namespace

std::string GuidePacking::xz(std::string_view data) {
    return packed(archive_write_add_filter_xz, data);
}

std::string GuidePacking::bzip2(std::string_view data) {
    return packed(archive_write_add_filter_bzip2, data);
}

std::string GuidePacking::zip(std::string_view name, std::string_view data) {
    std::string out;
    WriterPtr a(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(a.get());
    archive_write_set_bytes_in_last_block(a.get(), 1);
    archive_write_open(a.get(), &out, nullptr, appendTo, nullptr);
    addEntry(a.get(), "readme.txt", "Guide data for the simulated provider.\n");
    addEntry(a.get(), name, data);
    archive_write_close(a.get());
    return out;
}
