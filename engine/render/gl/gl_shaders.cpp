#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {

std::string ShaderPrelude(bool es) {
  if (es)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\nprecision mediump samplerCube;\n";
  return "#version 330 core\n";
}

const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;
uniform vec4 _MainTex_ST;
#ifdef MIRROR
uniform mat4 _ProjMatrix;
out vec4 v_reflection;
#endif
#ifdef PLANAR
out vec4 v_clip;
#endif

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = normalize(u_normalMatrix * a_normal);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_shadowPos = u_shadowMatrix * vec4(world.xyz + v_normal * u_shadowNormalOffset, 1.0);
#ifdef MIRROR
  v_reflection = _ProjMatrix * vec4(a_position, 1.0);
#endif
  gl_Position = u_viewProj * world;
#ifdef PLANAR
  v_clip = gl_Position;
#endif
}
)";

const char* const kSceneFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
#ifdef MIRROR
in vec4 v_reflection;
uniform sampler2D _ReflectionTex;
#endif
#ifdef CUBE
uniform samplerCube _Cube;
uniform float _Reflectivity;
#endif
#ifdef PLANAR
// The reflection rendered for the view being drawn: a point of the mirror plane finds its
// reflection where it is on the screen.
in vec4 v_clip;
uniform sampler2D _ReflectionTex;
uniform float _Reflectivity;
#endif
#ifdef TERRAIN
// Layer i: texture (_MainTex for 0), tiling over the 0..1 coordinates (0: the layer is not
// there; layer 0 then keeps the mesh's own coordinates), normal map and shininess.
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform sampler2D _Bump0;
uniform sampler2D _Bump1;
uniform sampler2D _Bump2;
uniform sampler2D _Bump3;
uniform float _TileScaleX0;
uniform float _TileScaleZ0;
uniform float _TileScaleX1;
uniform float _TileScaleZ1;
uniform float _TileScaleX2;
uniform float _TileScaleZ2;
uniform float _TileScaleX3;
uniform float _TileScaleZ3;
uniform float _SpecPow0;
uniform float _SpecPow1;
uniform float _SpecPow2;
uniform float _SpecPow3;
uniform vec4 _SpecColTerrain;
#endif

layout(location = 0) out vec4 o_color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
// Lit windows: the bright parts of the night picture glow when the scene's global
// _NightLights is on and the material has a night picture (_EmissionMapStrength > 0).
uniform sampler2D _EmissionMap;
uniform float _EmissionMapStrength;
uniform float _NightLights;
#ifdef CUTOUT
uniform float _Cutoff;
#endif

uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform float u_fogDensity;

#ifdef LIT
uniform float _Glossiness;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform float u_receiveShadows;
uniform int u_pointCount;
uniform vec4 u_pointPos[16];
uniform vec4 u_pointColor[16];
uniform vec4 u_spotDir[16];
uniform int u_projCount;
uniform int u_projMask;
uniform mat4 u_projMatrix[4];
uniform vec4 u_projColor[4];
uniform vec4 u_projPos[4];
uniform sampler2D u_projTex0;
uniform sampler2D u_projTex1;
uniform sampler2D u_projTex2;
uniform sampler2D u_projTex3;

float SunShadow() {
  if (u_shadowStrength <= 0.0 || u_receiveShadows <= 0.0) return 1.0;
  vec3 p = v_shadowPos.xyz / v_shadowPos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.0005;
  float t = u_shadowTexel * 0.75;
  float lit = texture(u_shadowMap, vec3(p.xy + vec2(-t, -t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(t, -t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-t, t), z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(t, t), z));
  return mix(1.0, lit * 0.25, u_shadowStrength);
}

vec3 Projected(sampler2D cookie, mat4 m, vec4 color, vec4 pos, vec3 n) {
  vec4 c = m * vec4(v_worldPos, 1.0);
  if (c.w <= 0.0) return vec3(0.0);
  vec3 p = c.xyz / c.w;
  if (abs(p.x) > 1.0 || abs(p.y) > 1.0 || abs(p.z) > 1.0) return vec3(0.0);
  vec3 tex = texture(cookie, p.xy * 0.5 + 0.5).rgb;
  float fade = 1.0 - clamp(distance(pos.xyz, v_worldPos) / max(pos.w, 0.001), 0.0, 1.0);
  float ndl = max(dot(n, normalize(pos.xyz - v_worldPos)), 0.0);
  return tex * color.rgb * fade * ndl;
}
#endif

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef TERRAIN
  // Weights: layers 1 to 3 where the vertex colour's red, green, blue fall below 1.
  vec4 w = vec4(0.0, vec3(1.0) - v_color.rgb);
  if (_TileScaleX1 <= 0.0) w.y = 0.0;
  if (_TileScaleX2 <= 0.0) w.z = 0.0;
  if (_TileScaleX3 <= 0.0) w.w = 0.0;
  w.x = max(1.0 - w.y - w.z - w.w, 0.0);
  w /= max(w.x + w.y + w.z + w.w, 0.0001);
  vec2 uv0 = _TileScaleX0 > 0.0 ? v_uv * vec2(_TileScaleX0, _TileScaleZ0) : v_uv;
  vec4 layered = texture(_MainTex, uv0) * w.x;
  vec3 bump = texture(_Bump0, uv0).xyz * w.x;
  float shine = _SpecPow0 * w.x;
  if (w.y > 0.0) {
    vec2 uv = v_uv * vec2(_TileScaleX1, _TileScaleZ1);
    layered += texture(_Splat1, uv) * w.y;
    bump += texture(_Bump1, uv).xyz * w.y;
    shine += _SpecPow1 * w.y;
  }
  if (w.z > 0.0) {
    vec2 uv = v_uv * vec2(_TileScaleX2, _TileScaleZ2);
    layered += texture(_Splat2, uv) * w.z;
    bump += texture(_Bump2, uv).xyz * w.z;
    shine += _SpecPow2 * w.z;
  }
  if (w.w > 0.0) {
    vec2 uv = v_uv * vec2(_TileScaleX3, _TileScaleZ3);
    layered += texture(_Splat3, uv) * w.w;
    bump += texture(_Bump3, uv).xyz * w.w;
    shine += _SpecPow3 * w.w;
  }
  // The ground's texture runs along world x and z: its tangent frame follows them.
  vec3 tangent = normalize(vec3(1.0, 0.0, 0.0) - n * n.x);
  vec3 bitangent = cross(tangent, n);
  vec3 b = bump * 2.0 - 1.0;
  n = normalize(tangent * b.x + bitangent * b.y + n * max(b.z, 0.05));
  vec4 albedo = _Color * vec4(layered.rgb, 1.0);
#else
  vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
#endif
#ifdef CUTOUT
  if (albedo.a < _Cutoff) discard;
#endif
  vec3 color = albedo.rgb;
#ifdef LIT
  float shadow = SunShadow();
  vec3 light = u_ambient;
  light += u_sunColor * max(dot(n, -u_sunDir), 0.0) * shadow;
  for (int i = 0; i < 16; ++i) {
    if (i >= u_pointCount) break;
    vec3 d = u_pointPos[i].xyz - v_worldPos;
    float dist = length(d);
    vec3 l = d / max(dist, 0.0001);
    float att = clamp(1.0 - dist / u_pointPos[i].w, 0.0, 1.0);
    att *= att;
    if (u_spotDir[i].w > -1.5)
      att *= smoothstep(u_spotDir[i].w, u_spotDir[i].w + 0.05, dot(-l, u_spotDir[i].xyz));
    light += u_pointColor[i].rgb * max(dot(n, l), 0.0) * att;
  }
  if (u_projCount > 0 && (u_projMask & 1) != 0)
    light += Projected(u_projTex0, u_projMatrix[0], u_projColor[0], u_projPos[0], n);
  if (u_projCount > 1 && (u_projMask & 2) != 0)
    light += Projected(u_projTex1, u_projMatrix[1], u_projColor[1], u_projPos[1], n);
  if (u_projCount > 2 && (u_projMask & 4) != 0)
    light += Projected(u_projTex2, u_projMatrix[2], u_projColor[2], u_projPos[2], n);
  if (u_projCount > 3 && (u_projMask & 8) != 0)
    light += Projected(u_projTex3, u_projMatrix[3], u_projColor[3], u_projPos[3], n);
  color = albedo.rgb * light;
  if (_Glossiness > 0.0) {
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(v - u_sunDir);
    color += u_sunColor * pow(max(dot(n, h), 0.0), 8.0 + _Glossiness * 120.0) * _Glossiness * shadow;
  }
#ifdef TERRAIN
  if (shine > 0.0) {
    vec3 h = normalize(normalize(u_cameraPos - v_worldPos) - u_sunDir);
    color += u_sunColor * _SpecColTerrain.rgb * pow(max(dot(n, h), 0.0), shine * 128.0) * shadow;
  }
#endif
#endif
#ifdef PLANAR
  vec2 screen = v_clip.xy / v_clip.w * 0.5 + 0.5;
  float facing = max(dot(n, normalize(u_cameraPos - v_worldPos)), 0.0);
  float fresnel = 0.25 + 0.75 * pow(1.0 - facing, 3.0);
  // A rendered reflection is opaque; none set reads as clear, and the surface stays dry.
  vec4 mirrored = texture(_ReflectionTex, screen);
  color *= 1.0 - 0.4 * mirrored.a * _Reflectivity;
  color += mirrored.rgb * _Reflectivity * fresnel;
#endif
#ifdef CUBE
  vec3 r = reflect(normalize(v_worldPos - u_cameraPos), n);
  color = mix(color, texture(_Cube, r).rgb * _Color.rgb, _Reflectivity);
#endif
#ifdef MIRROR
  color = textureProj(_ReflectionTex, v_reflection).rgb * _Color.rgb;
#endif
  color += _EmissionColor.rgb;
  if (_NightLights * _EmissionMapStrength > 0.0) {
    vec3 e = texture(_EmissionMap, v_uv).rgb;
    color += e * smoothstep(0.45, 0.75, max(e.r, max(e.g, e.b))) * _NightLights * _EmissionMapStrength;
  }
  float d = distance(v_worldPos, u_cameraPos) * u_fogDensity;
  float fog = exp(-d * d);
#ifdef ADDITIVE
  color *= fog;
#else
  color = mix(u_fogColor, color, fog);
#endif
  o_color = vec4(color, albedo.a);
}
)";

const char* const kSkyVertex = R"(
layout(location = 0) in vec3 a_position;
out vec2 v_ndc;
void main() {
  v_ndc = a_position.xy;
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
layout(location = 0) out vec4 o_color;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_hasMainTex;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;
uniform vec3 u_fogColor;
uniform float u_horizonFog;  // how much fog the far plane has; the horizon matches it
void main() {
  vec4 farPoint = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - u_cameraPos);
  vec3 col;
  if (u_hasMainTex > 0.5) {
    float u = atan(dir.z, dir.x) / 6.2831853 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265 + 0.5;
    col = texture(_MainTex, vec2(u, v)).rgb;
  } else if (dir.y >= 0.0) {
    col = mix(_HorizonColor.rgb, _TopColor.rgb, pow(dir.y, 0.6));
  } else {
    col = mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-dir.y, 0.4));
  }
  col *= _Color.rgb;
  if (_SunSize > 0.0) {
    float s = dot(dir, -u_sunDir);
    col += u_sunColor * smoothstep(cos(_SunSize), cos(_SunSize * 0.7), s);
  }
  col = mix(col, u_fogColor, u_horizonFog * (1.0 - smoothstep(0.0, 0.2, abs(dir.y))));
  o_color = vec4(col, 1.0);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_position, 1.0); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace engine::gl
