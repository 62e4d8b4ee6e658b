/* A test correlation plug-in (kind 3, the constant-gradient routine of
 * testcorr.c) that does something to pipe-run's output directory on its
 * first call, in the middle of the run, from inside the process: pipe-run
 * works in that directory, so /proc/self/cwd names it.
 *   swap_out_dir    renames the directory to <dir>.moved and puts in its
 *                   place a link to the sibling <parent>/decoy
 *   delete_out_dir  removes the directory with the files it holds so far
 * Every call then returns 0.05 psi/ft at holdup 0.4, regime index 3. */
#include <dirent.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static int g_done = 0;

/* The working directory's path; 0 when it cannot be read. */
static int cwd_path(char* out, size_t n) {
  const ssize_t k = readlink("/proc/self/cwd", out, n - 1);
  if (k <= 0) return 0;
  out[k] = '\0';
  return 1;
}

static void swap_once(void) {
  char dir[PATH_MAX], moved[PATH_MAX + 8], decoy[PATH_MAX + 8];
  if (g_done || !cwd_path(dir, sizeof dir)) return;
  g_done = 1;
  snprintf(moved, sizeof moved, "%s.moved", dir);
  snprintf(decoy, sizeof decoy, "%s", dir);
  char* slash = strrchr(decoy, '/');
  if (!slash) return;
  strcpy(slash + 1, "decoy");
  if (rename(dir, moved) == 0) (void)!symlink(decoy, dir);
}

static void delete_once(void) {
  char dir[PATH_MAX];
  if (g_done || !cwd_path(dir, sizeof dir)) return;
  g_done = 1;
  DIR* d = opendir(".");
  if (!d) return;
  for (struct dirent* e; (e = readdir(d)) != NULL;)
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) unlink(e->d_name);
  closedir(d);
  rmdir(dir);
}

static void constant(double* dp, double* h, int32_t* id, int32_t* ii, int32_t* istat, char* msg,
                     int64_t msg_len) {
  *dp = 0.05 * 6895.0 * 3.2808; /* Pa/m */
  *h = 0.4;
  *id = 3;
  *ii = 0;
  *istat = 0;
  memset(msg, ' ', (size_t)msg_len);
}

#define ROUTINE(name, action)                                                                   \
  EXPORT void name(double* first, double* usl, double* usg, double* rol, double* rog,           \
                   double* visl, double* visg, double* eps, double* sigma, double* diam,        \
                   double* fi, double* p, double* dp, double* h, int32_t* id, int32_t* ii,      \
                   int32_t* istat, char* msg, int64_t msg_len) {                                \
    (void)first, (void)usl, (void)usg, (void)rol, (void)rog, (void)visl, (void)visg, (void)eps; \
    (void)sigma, (void)diam, (void)fi, (void)p;                                                 \
    action();                                                                                   \
    constant(dp, h, id, ii, istat, msg, msg_len);                                               \
  }

ROUTINE(swap_out_dir, swap_once)
ROUTINE(delete_out_dir, delete_once)
