/* The record routines of libpipe.so called as a C host calls them: through
 * their exported names, from C, with the arguments by address. Each record
 * they return is checked for its marks (the two magic numbers and the end
 * mark at its fixed offset) and for a value the call sets. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engines/components/pipe/model/pipe_c_api.h"

static int failures = 0;

#define CHECK(cond)                                           \
  do {                                                        \
    if (!(cond)) {                                            \
      printf("%s:%d: %s\n", __FILE__, __LINE__, #cond);       \
      ++failures;                                             \
    }                                                         \
  } while (0)

static int has_magic(const int32_t* magic) {
  return magic[0] == PIPE_RECORD_MAGIC_1 && magic[1] == PIPE_RECORD_MAGIC_2;
}

/* The end mark at byte offset at of record. */
static int has_end_mark(const void* record, size_t at) {
  return memcmp((const char*)record + at, PIPE_END_MARK, PIPE_END_MARK_LEN) == 0;
}

static int text_is(const char* field, size_t n, const char* want) {
  size_t k = strlen(want);
  if (k > n || memcmp(field, want, k) != 0) return 0;
  for (; k < n; ++k)
    if (field[k] != ' ') return 0;
  return 1;
}

static void sector_routines(void) {
  PIPE_SECTOR* s = NULL;
  PIPE_SECTOR* t = NULL;
  int32_t st = 77;
  const pipe_logical yes = PIPE_TRUE;
  /* A new sector comes with its record of further settings. */
  PIPE_SECTOR_CONSTRUCT(&s, &st, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0);
  CHECK(st == 0);
  if (!s) {
    CHECK(s != NULL);
    return;
  }
  CHECK(s->extra != NULL && has_magic(s->extra->magic) && has_end_mark(s->extra, 344));
  /* Reset to the defaults, with a named vertical correlation (its length
   * passed after the arguments) and a detailed heat-transfer record. */
  st = 77;
  PIPE_SECTOR_CONSTRUCT(&s, &st, &yes, "HBR", NULL, NULL, &yes, NULL, 3, 0);
  CHECK(st == 0);
  CHECK(has_magic(s->methods.magic));
  CHECK(has_end_mark(&s->methods, 1272));
  CHECK(s->methods.maximum_segment_length == 1000.0);
  CHECK(s->methods.minimum_segments == 4);
  CHECK(s->point.tubing_inner_diameter == 6.0);
  CHECK(text_is(s->methods.vertical.pressure_loss_code, 12, "HBR"));
  CHECK(text_is(s->methods.horizontal.pressure_loss_code, 12, "BBR"));
  CHECK(s->dhtd != NULL && has_magic(s->dhtd->magic) && has_end_mark(s->dhtd, 244));

  /* The bare defaults leave the diameter and the segment length unset. */
  st = 77;
  PIPE_SECTOR_DEFAULT(s, &st, &yes);
  CHECK(st == 0);
  CHECK(s->point.tubing_inner_diameter == PIPE_UNSET_REAL);
  CHECK(s->methods.maximum_segment_length == PIPE_NONE_REAL);
  PIPE_SECTOR_DEFAULT(s, &st, NULL);
  CHECK(s->methods.maximum_segment_length == 1000.0);

  /* A copy is a sector of its own, with its own heat-transfer record. */
  s->methods.maximum_segment_length = 250.0;
  st = 77;
  PIPE_SECTOR_COPY(&s, &t, &st);
  CHECK(st == 0);
  CHECK(t != NULL && t != s);
  if (t) {
    CHECK(t->methods.maximum_segment_length == 250.0);
    CHECK(has_magic(t->methods.magic));
    CHECK(t->dhtd != NULL && t->dhtd != s->dhtd);
    /* Destruct frees what the sector owns and keeps the record itself. */
    st = 77;
    PIPE_SECTOR_DESTRUCT(&t, &st);
    CHECK(st == 0);
    CHECK(t != NULL && t->dhtd == NULL && t->extra == NULL);
  }
  PIPE_SECTOR_DESTROY(&t, &st);
  CHECK(st == 0 && t == NULL);
  PIPE_SECTOR_DESTROY(&s, &st);
  CHECK(st == 0 && s == NULL);
}

static void section_routines(void) {
  PIPE_SECTION* a = NULL;
  PIPE_SECTION* b = NULL;
  int32_t st = 77;
  const pipe_logical yes = PIPE_TRUE;
  PIPE_START_OF_PROFILE();
  PIPE_SECTION_CONSTRUCT(&a, &st, &yes);
  CHECK(st == 0);
  if (!a) {
    CHECK(a != NULL);
    return;
  }
  CHECK(has_magic(a->magic));
  CHECK(has_end_mark(a, 2520));
  CHECK(offsetof(PIPE_SECTION, end_mark) == 2520);
  CHECK(a->dhtd != NULL && has_magic(a->dhtd->magic));
  st = 77;
  pipe_section_check(a, 0, &st);
  CHECK(st == 0);

  a->length = 123.5;
  PIPE_SECTION_COPY(&a, &b, &st);
  CHECK(st == 0);
  CHECK(b != NULL && b != a);
  if (b) {
    CHECK(b->length == 123.5 && has_end_mark(b, 2520));
    CHECK(b->dhtd != NULL && b->dhtd != a->dhtd);
    /* A record whose end mark was overwritten is refused. */
    b->end_mark[0] = 'x';
    st = 0;
    pipe_section_check(b, 0, &st);
    CHECK(st == 1);
    b->end_mark[0] = '+';
  }
  PIPE_SECTION_DESTROY(&b, &st);
  CHECK(st == 0 && b == NULL);
  PIPE_SECTION_DESTROY(&a, &st);
  CHECK(st == 0 && a == NULL);
}

static void heat_transfer_routines(void) {
  PIPE_DHTD* d = NULL;
  PIPE_DHTD* e = NULL;
  PIPE_SECTOR* s = NULL;
  int32_t st = 77;
  const pipe_logical no = PIPE_FALSE;
  PIPE_DHTD_CONSTRUCT(NULL, NULL, &d, &no);
  if (!d) {
    CHECK(d != NULL);
    return;
  }
  CHECK(has_magic(d->magic));
  CHECK(has_end_mark(d, 244));
  st = 77;
  pipe_detailed_heat_transfer_data_check(d, 0, &st);
  CHECK(st == 0);

  d->wall_conductivity = 1.0;
  d->burial_depth = 3.0;
  PIPE_DHTD_RESET_OBJECT(d);
  CHECK(d->wall_conductivity == 35.0);
  CHECK(d->burial_depth == PIPE_NONE_REAL);
  d->film_laminar_limit = 1.0;
  PIPE_DHTD_SET_DEFAULT(d);
  CHECK(d->film_laminar_limit == 2000.0 && d->film_turbulent_limit == 6000.0);
  CHECK(text_is(d->burial_reference, sizeof d->burial_reference, "CENTRELINE"));

  /* The copy goes into a record that exists; none is made for it. */
  d->wall_conductivity = 50.0;
  PIPE_DHTD_COPY(&d, &e);
  CHECK(e == NULL);
  PIPE_DHTD_CONSTRUCT(NULL, NULL, &e, &no);
  PIPE_DHTD_COPY(&d, &e);
  CHECK(e != NULL && e->wall_conductivity == 50.0 && has_end_mark(e, 244));
  PIPE_DHTD_DESTRUCT(&e);
  CHECK(e == NULL);
  PIPE_DHTD_DESTRUCT(&d);
  CHECK(d == NULL);

  /* Given a sector, the record is made as the sector's. */
  PIPE_SECTOR_CONSTRUCT(&s, &st, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0);
  CHECK(st == 0 && s != NULL);
  if (s) {
    CHECK(s->dhtd == NULL);
    PIPE_DHTD_CONSTRUCT(s, NULL, NULL, NULL);
    CHECK(s->dhtd != NULL && has_magic(s->dhtd->magic) && s->dhtd->wall_conductivity == 35.0);
  }
  PIPE_SECTOR_DESTROY(&s, &st);
  CHECK(s == NULL);
}

static void results_routines(void) {
  PIPE_SEGMENT_RESULTS* r = NULL;
  PIPE_SEGMENT_RESULTS* c = NULL;
  PIPE_SEGMENT_RESULTS* fresh = NULL;
  PIPE_SECTOR_RESULTS* q = NULL;
  PIPE_SECTOR_RESULTS* q2 = NULL;
  pipe_results_type* host = NULL;
  int32_t st = 77;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(&r, &st, NULL);
  CHECK(st == 0);
  if (!r) {
    CHECK(r != NULL);
    return;
  }
  CHECK(has_magic(r->magic));
  CHECK(has_end_mark(r, 10320));
  CHECK(has_end_mark(&r->heat, 1424));
  CHECK(r->segment_number == PIPE_UNSET_INT && r->pin == PIPE_UNSET_REAL);
  CHECK(r->rate_sign == 1);
  st = 77;
  pipe_segment_results_check(r, &st);
  CHECK(st == 0);
  st = 77;
  pipe_detailed_heat_transfer_results_check(&r->heat, &st);
  CHECK(st == 0);

  r->pin = 1234.5;
  PIPE_SEGMENT_RESULTS_COPY(&r, &c, &st);
  CHECK(st == 0 && c != NULL && c != r);
  if (c) {
    CHECK(c->pin == 1234.5 && has_end_mark(c, 10320));
    /* Reset puts the record back as a new one is made. */
    PIPE_SEGMENT_RESULTS_RESET(c);
    PIPE_SEGMENT_RESULTS_CONSTRUCT(&fresh, &st, NULL);
    CHECK(fresh != NULL && memcmp(c, fresh, sizeof *c) == 0);
  }
  PIPE_SEGMENT_RESULTS_DESTROY(&fresh, &st);
  PIPE_SEGMENT_RESULTS_DESTROY(&c, &st);
  CHECK(st == 0 && c == NULL);
  PIPE_SEGMENT_RESULTS_DESTROY(&r, &st);
  CHECK(st == 0 && r == NULL);

  PIPE_SECTOR_RESULTS_CONSTRUCT(&q, &st, NULL);
  CHECK(st == 0 && q != NULL);
  if (q) {
    CHECK(has_magic(q->magic) && has_end_mark(q, 744));
    CHECK(q->pipe_volume == PIPE_UNSET_REAL && q->measured_length == PIPE_UNSET_REAL);
    q->pipe_volume = 42.0;
    PIPE_SECTOR_RESULTS_COPY(&q, &q2, &st);
    CHECK(st == 0 && q2 != NULL && q2 != q);
    if (q2) CHECK(q2->pipe_volume == 42.0 && has_end_mark(q2, 744));
  }
  PIPE_SECTOR_RESULTS_DESTROY(&q2, &st);
  CHECK(q2 == NULL);
  PIPE_SECTOR_RESULTS_DESTROY(&q, &st);
  CHECK(st == 0 && q == NULL);

  /* A host's own results record: accepted with its marks, refused without. */
  host = (pipe_results_type*)calloc(1, sizeof *host);
  if (!host) return;
  st = 77;
  pipe_results_check(host, &st);
  CHECK(st == 1);
  host->magic[0] = PIPE_RECORD_MAGIC_1;
  host->magic[1] = PIPE_RECORD_MAGIC_2;
  memcpy(host->end_mark, PIPE_END_MARK, PIPE_END_MARK_LEN);
  st = 77;
  pipe_results_check(host, &st);
  CHECK(st == 0);
  free(host);
}

int main(void) {
  sector_routines();
  section_routines();
  heat_transfer_routines();
  results_routines();
  if (failures == 0) printf("C wrapper check passed\n");
  return failures == 0 ? 0 : 1;
}
