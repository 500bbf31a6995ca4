// The memory a group of processes holds together: each physical page resident in any of
// them counted once, in MB. Unlike PSS this does not depend on what else runs on the
// machine (PSS divides a library's pages among every process that maps it, other
// programs' included), and unlike summed RSS a library mapped by several of the group's
// processes counts once. Prints -1 when page frames cannot be read (they need
// CAP_SYS_ADMIN).
//
//   app_pages PID...
#define _DEFAULT_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static uint64_t* frames;
static size_t frame_count, frame_cap;

static void add_frame(uint64_t pfn) {
  if (frame_count == frame_cap) {
    frame_cap = frame_cap ? frame_cap * 2 : 1 << 16;
    frames = realloc(frames, frame_cap * sizeof *frames);
    if (!frames) exit(1);
  }
  frames[frame_count++] = pfn;
}

static int by_value(const void* a, const void* b) {
  uint64_t x = *(const uint64_t*)a, y = *(const uint64_t*)b;
  return x < y ? -1 : x > y;
}

// Adds the frames of every resident page of one process; 0 when frames read as zero.
static int read_process(const char* pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%s/smaps", pid);
  FILE* smaps = fopen(path, "r");
  snprintf(path, sizeof path, "/proc/%s/pagemap", pid);
  int pagemap = open(path, O_RDONLY);
  if (!smaps || pagemap < 0) {
    if (smaps) fclose(smaps);
    if (pagemap >= 0) close(pagemap);
    return 1;  // the process has gone: nothing to count
  }
  const long page = sysconf(_SC_PAGESIZE);
  char line[512];
  unsigned long start = 0, end = 0;
  int readable = 1;
  uint64_t entries[512];
  while (fgets(line, sizeof line, smaps)) {
    unsigned long s, e;
    if (sscanf(line, "%lx-%lx ", &s, &e) == 2) {  // an area's first line
      start = s, end = e;
      continue;
    }
    long rss;
    // Only areas with resident pages: the engine reserves many gigabytes it never touches.
    if (sscanf(line, "Rss: %ld kB", &rss) != 1 || rss == 0) continue;
    for (unsigned long at = start; at < end;) {
      size_t n = (end - at) / page;
      if (n > 512) n = 512;
      ssize_t got = pread(pagemap, entries, n * 8, (off_t)(at / page) * 8);
      if (got <= 0) break;
      for (size_t i = 0; i < (size_t)got / 8; i++) {
        if (!(entries[i] >> 63)) continue;  // not present
        uint64_t pfn = entries[i] & ((1ULL << 55) - 1);
        if (pfn == 0) readable = 0;
        else add_frame(pfn);
      }
      at += (unsigned long)got / 8 * page;
    }
  }
  fclose(smaps);
  close(pagemap);
  return readable;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (!read_process(argv[i])) {
      printf("-1\n");
      return 0;
    }
  }
  qsort(frames, frame_count, sizeof *frames, by_value);
  size_t distinct = 0;
  for (size_t i = 0; i < frame_count; i++) {
    if (i == 0 || frames[i] != frames[i - 1]) distinct++;
  }
  printf("%zu\n", distinct * (size_t)sysconf(_SC_PAGESIZE) / (1024 * 1024));
  return 0;
}
