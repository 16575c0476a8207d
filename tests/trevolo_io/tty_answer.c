/* tty_answer ANSWER PROGRAM [ARG]...: runs PROGRAM on a new pseudo-terminal, its standard input,
 * output and error all on it, types ANSWER and a newline there, and copies what the program
 * wrote to standard output. Exits with the program's status (128 + signal when killed). For
 * testing what a program does when a person sits at a terminal, also in a guest that has no
 * `script`. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

static void run_child(int slave, char** argv) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
  if (slave > 2) close(slave);
  execvp(argv[0], argv);
  fprintf(stderr, "tty_answer: %s: %s\n", argv[0], strerror(errno));
  _exit(127);
}

/* Until the last writer of the terminal is gone (read gives EIO on Linux). */
static void copy_output(int master) {
  char buffer[4096];
  ssize_t n;
  while ((n = read(master, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) fwrite(buffer, 1, (size_t)n, stdout);
  fflush(stdout);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: tty_answer ANSWER PROGRAM [ARG]...\n", stderr);
    return 2;
  }
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("tty_answer: pseudo-terminal");
    return 2;
  }
  /* Opened before the fork, so the terminal has a reader from the start; the parent's copy goes
   * at once, so that the program's end is the terminal's end. */
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) {
    perror("tty_answer: pseudo-terminal");
    return 2;
  }
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(master);
    run_child(slave, argv + 2);
  }
  close(slave);
  /* Typed ahead: the terminal keeps the line until the program reads it. */
  dprintf(master, "%s\n", argv[1]);
  copy_output(master);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
