#version 330 core
// Points with normals, lit by the body shader. Their colour runs over the
// cloud's box along z (boxMin, boxMax) up to the unlit clouds' yellow, which
// flat clouds take; or it is pickColour when ramp is 0.
in vec4 vertex;
in vec3 normal;
uniform mat4 worldViewProj;
uniform mat4 world;
uniform float pointSize;
uniform vec4 boxMin;
uniform vec4 boxMax;
uniform vec4 pickColour;
uniform float ramp;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 baseColour;
void main()
{
    gl_Position = worldViewProj * vertex;
    gl_PointSize = pointSize;
    worldNormal = mat3(world) * normal;
    worldPosition = (world * vertex).xyz;
    float span = boxMax.z - boxMin.z;
    float t = span > 1e-3 ? clamp((vertex.z - boxMin.z) / span, 0.0, 1.0) : 1.0;
    vec3 rampColour = mix(vec3(0.25, 0.55, 0.95), vec3(0.95, 0.95, 0.35), t);
    baseColour = ramp > 0.5 ? vec4(rampColour, 1.0) : vec4(pickColour.rgb, 1.0);
}
