// pipe-run CASE.json [--out DIR]: the stand-in host of the pipe-flow engine.
// Reads a case file, registers its fluid with the stream manager, builds the
// C records, calls pipe_sector_c and writes, under DIR only:
//   report.txt      the engine's printed output (its output unit)
//   messages.txt    the engine's message unit
//   errors.txt      the error library's reports
//   segments.csv    one row per segment result the engine handed out
//   summary.txt     the status, the inlet and outlet states
//   profile.png     pressure and temperature along the path (with its
//                   gnuplot script profile.gp and data profile.dat)
//   wax.csv, wax_stepN.png  with wax data: after the clean-pipe march, the
//                   deposit profile of each time step
// Exit status: 0 a completed calculation (also one ended by a physical
// limit), 1 an engine error, 2 bad arguments or a bad case file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "host/plot.h"
#include "host/wax_steps.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"
#include "platform/zwkq/zwkq.h"

namespace {

using piperun::CaseData;
using piperun::CaseError;

std::vector<pipe_results_type> g_results;

extern "C" void on_results(FLUID_STREAM*, pipe_results_type* record) {
  if (record) g_results.push_back(*record);
}

void assign_text(char* dst, std::size_t n, const std::string& src) {
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), std::min(n, src.size()));
}

int usage(const char* what) {
  std::cerr << "pipe-run: " << what << "\nusage: pipe-run CASE.json [--out DIR]\n";
  return 2;
}

int32_t register_fluid(const CaseData& c) {
  nsfd_fluid_desc desc;
  nsfd_fluid_desc_init(&desc, c.fluid.model.c_str());
  const piperun::FluidData& f = c.fluid;
  desc.gas_sg = f.gas_sg;
  desc.gor = f.gor;
  desc.water_cut = f.water_cut;
  desc.api = f.api;
  desc.water_sg = f.water_sg;
  desc.pb_cal = f.bubble_point_cal;
  desc.t_cal = f.t_cal;
  desc.y_co2 = f.y_co2;
  desc.oil_density = f.oil_density;
  desc.water_density = f.water_density;
  desc.gas_density = f.gas_density;
  desc.oil_viscosity = f.oil_viscosity;
  desc.water_viscosity = f.water_viscosity;
  desc.gas_viscosity = f.gas_viscosity;
  desc.ideal_gas = f.ideal_gas ? -1 : 0;
  desc.gas_z = f.gas_z;
  int32_t id = 0;
  if (nsfd_register_fluid(&desc, &id) != NSFD_OK)
    throw CaseError("fluid: the stream manager refused the fluid description");
  return id;
}

std::string meaning(int32_t status) {
  if (status == 0) return "completed";
  if (status == -1) return "ended by a physical limit (termination check)";
  return "engine error";
}

void write_csv(const std::filesystem::path& file, int geometry_mode) {
  std::ofstream csv(file);
  const char* a = geometry_mode == 1 ? "md_ft" : "distance_ft";
  const char* b = geometry_mode == 1 ? "tvd_ft" : "elevation_ft";
  csv << "section,segment," << a << "," << b
      << ",length_ft,angle_deg,pressure_psia,temperature_degF,holdup,regime,flow_regime,"
         "dpdl_friction_psi_ft,dpdl_elevation_psi_ft,dpdl_acceleration_psi_ft,"
         "dpdl_total_psi_ft,mixture_velocity_ft_s\n";
  csv << std::setprecision(10);
  for (const pipe_results_type& r : g_results) {
    // The downstream end of the segment in the direction of the flow.
    const double pa = geometry_mode == 1 ? r.second_coordinate_2 : r.first_coordinate_2;
    const double pb = geometry_mode == 1 ? r.first_coordinate_2 : r.second_coordinate_2;
    std::string regime(r.floreg, strnlen(r.floreg, sizeof r.floreg));
    for (char& ch : regime)
      if (ch == ',' || ch == '"') ch = ' ';
    while (!regime.empty() && regime.back() == ' ') regime.pop_back();
    csv << r.section_no << ',' << r.segment_no << ',' << pa << ',' << pb << ','
        << r.segment_length << ',' << r.inclination << ',' << r.p2 << ',' << r.t2 << ','
        << r.hl << ',' << r.regime << ',' << regime << ',' << r.dpfg << ',' << r.dpeg << ','
        << r.dpag << ',' << r.total_gradient << ',' << r.vm << '\n';
  }
}

int run(const std::string& case_path, const std::filesystem::path& out_dir) {
  const CaseData c = piperun::read_case(case_path);

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec || !std::filesystem::is_directory(out_dir)) {
    std::cerr << "pipe-run: cannot create the output directory " << out_dir << "\n";
    return 2;
  }
  // The engine opens its optional outputs from these on its first call;
  // the names come from the command line only, never from the case file.
  const std::string report = (out_dir / "report.txt").string();
  const std::string messages = (out_dir / "messages.txt").string();
  setenv("pipe_component_create_output_file", report.c_str(), 1);
  setenv("pipe_component_create_message_file", messages.c_str(), 1);
  FILE* errors = std::fopen((out_dir / "errors.txt").string().c_str(), "w");
  if (errors) kvo_set_message_stream(errors);

  const int32_t fluid = register_fluid(c);
  // Plug-ins from ZWKQ_PLUGIN_DIR when set, else from the build's lib/plugins
  // beside this program.
  if (!std::getenv("ZWKQ_PLUGIN_DIR")) {
    std::error_code pe;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", pe);
    if (!pe) zwkq_set_plugin_dir((exe.parent_path().parent_path() / "lib" / "plugins").c_str());
  }

  FLUID_STREAM inlet;
  NSFD_RESET_STREAM(&inlet);
  inlet.rate = inlet.spec_rate = c.rate;
  assign_text(inlet.rate_type, 4, c.rate_type);
  assign_text(inlet.spec_rate_type, 4, c.rate_type);
  inlet.fluid_id = inlet.spec_fluid_id = fluid;
  assign_text(inlet.fluid_model, 8, c.fluid.model);
  assign_text(inlet.spec_fluid_model, 8, c.fluid.model);
  inlet.pressure = c.inlet_pressure;
  inlet.temperature = inlet.spec_temperature = c.inlet_temperature;
  inlet.enthalpy = inlet.spec_enthalpy = PIPE_UNSET_REAL;
  FLUID_STREAM outlet;
  NSFD_RESET_STREAM(&outlet);

  pipe_c_data_type d;
  std::memset(&d, 0, sizeof d);
  d.magic[0] = PIPE_RECORD_MAGIC_1;
  d.magic[1] = PIPE_RECORD_MAGIC_2;
  std::memcpy(d.end_mark, PIPE_END_MARK, 8);
  int32_t status = 0;
  PIPE_C_DATA_CHECK(&d, 1, &status);  // refills the record with its default image
  if (status != 0) {
    std::cerr << "pipe-run: the engine refused its own record image (status " << status << ")\n";
    return 1;
  }
  d.tubing_inner_diameter = c.inner_diameter;
  d.wall_thickness = c.wall_thickness;
  d.roughness = c.roughness;
  d.given_u = c.heat.u;
  d.tubing_outer_diameter = c.outer_diameter;
  d.casing_inner_diameter = c.flow_type == 1 ? PIPE_UNSET_REAL : c.casing_inner_diameter;
  d.flow_type = c.flow_type;
  d.minimum_segments = c.minimum_segments;
  d.maximum_segment_length = c.maximum_segment_length;
  assign_text(d.vertical_name, 12, c.vertical);
  assign_text(d.horizontal_name, 12, c.horizontal);
  d.threshold_angle = c.threshold_angle;
  d.vertical_holdup_tuning = d.horizontal_holdup_tuning = c.holdup_tuning;
  d.vertical_friction_tuning = d.horizontal_friction_tuning = c.friction_tuning;
  d.enthalpy_option = c.enthalpy_option;
  d.ambient_profile = c.ambient_profile ? PIPE_TRUE : PIPE_FALSE;
  d.geometry_mode = c.geometry_mode;
  d.node_count = static_cast<int32_t>(c.nodes.size());
  d.direction = c.direction;
  d.outlet_pressure = c.outlet_pressure ? *c.outlet_pressure : 0.0;
  d.state = PIPE_TRUE;
  d.kept_sector = nullptr;
  d.self_address = nullptr;

  // Node arrays in the engine's order: mode 1 true vertical depth and
  // measured depth, mode 2 elevation and horizontal distance.
  std::vector<double> arg3, arg4, ambient, u;
  for (const piperun::Node& n : c.nodes) {
    arg3.push_back(n.b);
    arg4.push_back(n.a);
    ambient.push_back(n.ambient);
    if (n.u) u.push_back(*n.u);
  }

  pipe_detailed_heat_transfer_data_type dhtd;
  std::vector<PIPE_DHTD_COAT> coats;
  pipe_detailed_heat_transfer_data_type* dhtd_arg = nullptr;
  if (c.heat.detailed) {
    std::memset(&dhtd, 0, sizeof dhtd);
    dhtd.magic[0] = PIPE_RECORD_MAGIC_1;
    dhtd.magic[1] = PIPE_RECORD_MAGIC_2;
    std::memcpy(dhtd.end_mark, PIPE_END_MARK, 8);
    pipe_detailed_heat_transfer_data_check(&dhtd, 1, &status);
    if (status != 0) {
      std::cerr << "pipe-run: the engine refused its heat-transfer record image\n";
      return 1;
    }
    dhtd.wall_conductivity = c.heat.wall_conductivity;
    dhtd.earth_conductivity = c.heat.earth_conductivity;
    dhtd.burial_depth = c.heat.burial_depth;
    dhtd.ambient_velocity = c.heat.ambient_velocity;
    dhtd.ambient_medium = c.heat.ambient_medium;
    for (const piperun::Coat& k : c.heat.coats) {
      PIPE_DHTD_COAT coat;
      std::memset(&coat, 0, sizeof coat);
      assign_text(coat.name, sizeof coat.name, k.name);
      coat.thickness = k.thickness;
      coat.conductivity = k.conductivity;
      coat.film_coefficient = PIPE_UNSET_REAL;
      coat.reference_diameter = PIPE_UNSET_REAL;
      coat.annulus_parameter = PIPE_UNSET_REAL;
      coat.annulus_table = nullptr;
      coats.push_back(coat);
    }
    dhtd.coats_in_use = static_cast<int32_t>(coats.size());
    dhtd_arg = &dhtd;
  }

  for (int k : c.switches) pipe_setup_c(2, k);

  const FLUID_STREAM inlet_given = inlet;
  auto march = [&](FLUID_STREAM& out) {
    int32_t st = 0;
    inlet = inlet_given;
    g_results.clear();
    pipe_sector_c(&d, &inlet, arg3.data(), arg4.data(), ambient.data(),
                  u.empty() ? nullptr : u.data(), nullptr, dhtd_arg,
                  coats.empty() ? nullptr : coats.data(),
                  reinterpret_cast<pipe_host_routine>(&on_results), nullptr, &out, &st);
    return st;
  };
  status = march(outlet);
  std::string wax_summary;
  if (c.wax && status <= 0) {
    // Later steps march the sector the first call built, with the wax
    // records attached.
    d.state = PIPE_FALSE;
    const std::vector<pipe_results_type> clean = g_results;
    const int32_t wax_status = piperun::run_wax_steps(c, d, march, out_dir, wax_summary);
    if (wax_status > 0) status = wax_status;
    g_results = clean;  // the segment table and plot stay those of the clean pipe
  }

  kvo_set_message_stream(nullptr);
  std::string engine_reports;
  if (errors) {
    std::fclose(errors);
    std::ifstream in(out_dir / "errors.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    engine_reports = ss.str();
  }
  write_csv(out_dir / "segments.csv", c.geometry_mode);

  std::ostringstream sum;
  sum << std::setprecision(8);
  sum << "case: " << c.name << "\n";
  sum << "status: " << status << " (" << meaning(status) << ")\n";
  sum << "segments reported: " << g_results.size() << "\n";
  sum << "inlet:  pressure " << inlet.pressure << " psia, temperature " << inlet.temperature
      << " degF\n";
  if (status <= 0)
    sum << "outlet: pressure " << outlet.pressure << " psia, temperature " << outlet.temperature
        << " degF\n";
  if (status == -1)
    sum << "the termination line of the march is in messages.txt and report.txt\n";
  if (!g_results.empty()) {
    const bool depth = c.geometry_mode == 1;
    sum << "\n" << std::setw(4) << "sec" << std::setw(5) << "seg" << std::setw(12)
        << (depth ? "md ft" : "dist ft") << std::setw(12) << (depth ? "tvd ft" : "elev ft")
        << std::setw(12) << "p psia" << std::setw(10) << "t degF" << std::setw(8) << "holdup"
        << "  regime\n";
    sum << std::fixed;
    for (const pipe_results_type& r : g_results) {
      const double pa = depth ? r.second_coordinate_2 : r.first_coordinate_2;
      const double pb = depth ? r.first_coordinate_2 : r.second_coordinate_2;
      sum << std::setw(4) << r.section_no << std::setw(5) << r.segment_no << std::setprecision(1)
          << std::setw(12) << pa << std::setw(12) << pb << std::setw(12) << r.p2
          << std::setw(10) << r.t2 << std::setprecision(3) << std::setw(8) << r.hl << "  "
          << std::string(r.floreg, strnlen(r.floreg, sizeof r.floreg)) << "\n";
    }
    sum << std::defaultfloat << std::setprecision(8);
  }
  if (!g_results.empty()) {
    const std::string why = piperun::write_profile_plot(
        out_dir, c.name, c.geometry_mode, piperun::profile_points(g_results, c.geometry_mode));
    sum << (why.empty() ? "plot: profile.png\n" : "plot: not drawn (" + why + ")\n");
  }
  if (!wax_summary.empty()) sum << "\n" << wax_summary;
  if (!engine_reports.empty()) sum << "engine reports:\n" << engine_reports;
  std::ofstream(out_dir / "summary.txt") << sum.str();
  std::cout << sum.str();

  int32_t st = 0;
  pipe_c_data_cleanup(&d, &st);
  return status > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string case_path;
  std::filesystem::path out_dir = "out";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out") {
      if (i + 1 >= argc) return usage("--out needs a directory");
      out_dir = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else if (case_path.empty()) {
      case_path = a;
    } else {
      return usage("only one case file");
    }
  }
  if (case_path.empty()) return usage("no case file");
  try {
    return run(case_path, out_dir);
  } catch (const CaseError& e) {
    std::cerr << "pipe-run: bad case file: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pipe-run: " << e.what() << "\n";
    return 2;
  }
}
